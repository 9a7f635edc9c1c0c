// The dashboard's status story: its place in the stories ring, how much of
// it is unwatched, and its popup.
#include "home_controller.h"
#include "home_layout.h"

#include <QPointer>

namespace zivra {

using namespace home;

int HomeController::storySlides() const
{
    if (!m_reply || !m_reply->response.story)
        return 0;
    return int(m_reply->response.story->items.value_or(QList<StorySlide>()).size());
}

int HomeController::storyUnwatched() const
{
    const int watched = m_env.watchedStory ? m_env.watchedStory() : 0;
    return std::max(0, storySlides() - watched);
}

// Placing a status story that was not placed before starts its counter
// from 0; the counter belongs to the story placed last.
void HomeController::placeStatusStory()
{
    const QString id = m_reply->response.story->id;
    const QString current = m_env.currentStory ? m_env.currentStory() : QString();
    if (current == id)
        return;
    if (m_env.setWatchedStory)
        m_env.setWatchedStory(0);
    if (m_env.setCurrentStory)
        m_env.setCurrentStory(id);
    Q_EMIT storyChanged();
}

QVariantList HomeController::storyEntries(int sectionIndex)
{
    QVariantList entries = allItems(sectionIndex);
    const bool hasStory = m_reply && m_reply->response.story.has_value();
    const int at = statusStoryPosition(int(entries.size()), hasStory);
    if (at < 0)
        return entries;
    placeStatusStory();
    entries.insert(at, QVariantMap{{"status", true},
                                   {"tag", QStringLiteral("status")},
                                   {"icon", m_reply->response.story->icon.value_or(QString())}});
    return entries;
}

void HomeController::openStatusStory(const QRectF &avatar, const QSizeF &window)
{
    if (!m_reply || !m_reply->response.story || storySlides() == 0 || !m_env.openStory)
        return;
    QPointer<HomeController> self(this);
    m_env.openStory(*m_reply->response.story, avatar, window, [self] {
        if (self)
            Q_EMIT self->storyChanged();
    });
}

} // namespace zivra
