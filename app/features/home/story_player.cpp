/*
 * Places a story popup under its avatar, turns the spot of a release into a step, and plays the
 * slides. One animation, m_bar, runs from 0 to 1 for a slide; its value feeds m_progress, and
 * reaching the end calls next(), which moves on or closes the player. Gestures and slide loading
 * pause and resume that same bar through stopBar() and runBar(). After close() the player no
 * longer moves or resumes.
 */
#include "story_player.h"

namespace zivra::home {

StoryPopupPlacement storyPopupPlacement(const QRectF &avatar, const QSizeF &window)
{
    constexpr double box = 300;
    constexpr double margin = 10;
    const double centre = avatar.center().x();
    StoryPopupPlacement p;
    // In a window 800 wide, an avatar centred at 100 gives max(-50, 10) = 10; one centred at 700
    // gives 550, which overflows and becomes 490. If the fitted value is not above the margin, the
    // first one stays.
    p.left = std::max(centre - box / 2, margin);
    if (p.left + box > window.width() && p.left > margin) {
        const double fitted = window.width() - box - margin;
        if (fitted > margin)
            p.left = fitted;
    }
    p.top = avatar.bottom() + margin;
    p.pointerLeft = centre - 7.5;
    p.pointerTop = avatar.bottom();
    return p;
}

int storyTapStep(double x, double width, bool rightToLeft)
{
    // In a width of 300, left to right goes back below 60 and forward from 60 on; right to left
    // goes forward below 60, back above 240 and nowhere between.
    if (!rightToLeft)
        return x >= 0.2 * width ? 1 : -1;
    if (x > 0.8 * width)
        return -1;
    if (x < 0.2 * width)
        return 1;
    return 0;
}

StoryPlayer::StoryPlayer(const Story &story, const QRectF &avatar, const QSizeF &window, HomePreferences &preferences,
                         QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_placement(storyPopupPlacement(avatar, window))
{
    for (const StorySlide &slide : story.items.value_or(QList<StorySlide>())) {
        m_slides.append(slide.image);
        // A missing, zero or negative duration becomes the default, so 5000 ms.
        const qint64 seconds = slide.duration.value_or(kDefaultSlideSeconds);
        m_durations.append(int(seconds > 0 ? seconds : kDefaultSlideSeconds) * 1000);
    }
    m_bar.setStartValue(0.0);
    m_bar.setEndValue(1.0);
    connect(&m_bar, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toDouble();
        Q_EMIT progressChanged();
    });
    connect(&m_bar, &QAbstractAnimation::stateChanged, this, [this] { Q_EMIT runningChanged(); });
    // Only a slide that ran to its end moves on (stop() finishes nothing).
    connect(&m_bar, &QAbstractAnimation::finished, this, [this] {
        if (m_progress >= 1.0)
            next();
    });
    const int watched = m_preferences.watchedStory();
    // A finished story starts over. A counter above the count is kept, and shownIndex() and
    // durationOf() clamp it to the last slide.
    m_index = watched == count() ? 0 : std::max(0, watched);
    if (count() > 0)
        startSlide();
}

int StoryPlayer::durationOf(int index) const
{
    if (m_durations.isEmpty())
        return kDefaultSlideSeconds * 1000;
    return m_durations.at(qBound(0, index, int(m_durations.size()) - 1));
}

void StoryPlayer::startSlide()
{
    m_bar.stop();
    m_progress = 0;
    Q_EMIT progressChanged();
    m_bar.setDuration(durationOf(m_index));
    m_bar.start();
}

void StoryPlayer::stopBar()
{
    if (m_bar.state() == QAbstractAnimation::Running)
        m_bar.pause();
}

void StoryPlayer::runBar()
{
    if (m_closed || count() == 0)
        return;
    if (m_bar.state() == QAbstractAnimation::Paused)
        m_bar.resume();
    else if (m_bar.state() == QAbstractAnimation::Stopped && m_progress < 1.0)
        m_bar.start();
}

void StoryPlayer::saveWatched(int value)
{
    // Once the counter equals the count it stays there, so replaying a finished story does not
    // mark it as partly watched.
    if (m_preferences.watchedStory() != count())
        m_preferences.setWatchedStory(value);
}

void StoryPlayer::next()
{
    if (m_closed)
        return;
    m_bar.stop();
    if (m_index + 1 >= count()) {
        saveWatched(count());
        close();
        return;
    }
    ++m_index;
    Q_EMIT indexChanged();
    startSlide();
    saveWatched(m_index);
}

void StoryPlayer::previous()
{
    if (m_closed)
        return;
    m_bar.stop();
    if (m_index - 1 < 0) {
        close();
        return;
    }
    --m_index;
    Q_EMIT indexChanged();
    startSlide();
}

void StoryPlayer::press()
{
    if (running())
        stopBar();
    else
        runBar();
}

void StoryPlayer::release(double x, double width, bool rightToLeft)
{
    const int step = storyTapStep(x, width, rightToLeft);
    if (step > 0)
        next();
    else if (step < 0)
        previous();
}

void StoryPlayer::longPress()
{
    stopBar();
    if (!m_paused) {
        m_paused = true;
        Q_EMIT pausedChanged();
    }
}

void StoryPlayer::longPressEnd()
{
    if (m_paused) {
        m_paused = false;
        Q_EMIT pausedChanged();
    }
    runBar();
}

void StoryPlayer::toggleFullScreen()
{
    m_fullScreen = !m_fullScreen;
    Q_EMIT fullScreenChanged();
}

void StoryPlayer::setSlideLoading(bool loading)
{
    // The end of a download must not resume a slide that a long press is holding.
    if (loading)
        stopBar();
    else if (!m_paused)
        runBar();
}

void StoryPlayer::close()
{
    if (m_closed)
        return;
    // The flag is set before the signals go out, so a handler that calls back in finds the player
    // closed.
    m_closed = true;
    m_bar.stop();
    Q_EMIT closeRequested();
}

} // namespace zivra::home
