// The dashboard's status story: its place in the stories ring, how much of
// it is unwatched, and its popup.
#include "home_controller.h"
#include "home_layout.h"

#include <QPointer>

namespace zivra::home {


int HomeController::storySlides() const
{
    if (!m_reply || !m_reply->response.story)
        return 0;
    return int(m_reply->response.story->items.value_or(QList<StorySlide>()).size());
}

int HomeController::storyUnwatched() const
{
    const int watched = m_services.preferences.watchedStory();
    return std::max(0, storySlides() - watched);
}

// Placing a status story that was not placed before starts its counter
// from 0; the counter belongs to the story placed last.
void HomeController::placeStatusStory()
{
    const QString id = m_reply->response.story->id;
    if (m_services.preferences.currentStory() == id)
        return;
    m_services.preferences.setWatchedStory(0);
    m_services.preferences.setCurrentStory(id);
    Q_EMIT storyChanged();
}

void HomeController::openStatusStory(const QRectF &avatar, const QSizeF &window)
{
    if (!m_reply || !m_reply->response.story || storySlides() == 0)
        return;
    QPointer<HomeController> self(this);
    m_services.overlays.openStory(*m_reply->response.story, avatar, window, [self] {
        if (self)
            Q_EMIT self->storyChanged();
    });
}

} // namespace zivra::home
