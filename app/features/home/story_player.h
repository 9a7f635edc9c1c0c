// The status story's popup: where it hangs under its avatar, and the player
// inside it (slide index, the progress of the current slide, pausing, full
// screen) with the watched counter it keeps in the preferences.
#pragma once

#include "home_services.h"

#include "option_item.h"

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace zivra::home {

// The popup box is 300 x 300 below the avatar, inside the window where it
// fits; the pointer triangle (15 x 10) points up at the avatar's centre.
struct StoryPopupPlacement
{
    double left = 0;
    double top = 0;
    double pointerLeft = 0;
    double pointerTop = 0;
};
StoryPopupPlacement storyPopupPlacement(const QRectF &avatar, const QSizeF &window);

// A release at x in a player of width w: +1 next slide, -1 previous, 0 none.
int storyTapStep(double x, double width, bool rightToLeft);

constexpr int kDefaultSlideSeconds = 5;

class StoryPlayer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made when a story opens")
    Q_PROPERTY(int index READ index NOTIFY indexChanged FINAL)
    Q_PROPERTY(int shownIndex READ shownIndex NOTIFY indexChanged FINAL)
    Q_PROPERTY(int count READ count CONSTANT FINAL)
    Q_PROPERTY(QStringList slides READ slides CONSTANT FINAL)
    Q_PROPERTY(int durationMs READ durationMs NOTIFY indexChanged FINAL)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged FINAL)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged FINAL)
    Q_PROPERTY(bool paused READ paused NOTIFY pausedChanged FINAL)
    Q_PROPERTY(bool fullScreen READ fullScreen NOTIFY fullScreenChanged FINAL)
    Q_PROPERTY(double popupLeft READ popupLeft CONSTANT FINAL)
    Q_PROPERTY(double popupTop READ popupTop CONSTANT FINAL)
    Q_PROPERTY(double pointerLeft READ pointerLeft CONSTANT FINAL)
    Q_PROPERTY(double pointerTop READ pointerTop CONSTANT FINAL)

public:
    // How far the story was watched is kept in the preferences.
    StoryPlayer(const Story &story, const QRectF &avatar, const QSizeF &window, HomePreferences &preferences,
                QObject *parent = nullptr);

    int index() const { return m_index; }
    // The slide drawn: an index past the last one shows the last one.
    int shownIndex() const { return qBound(0, m_index, int(m_slides.size()) - 1); }
    int count() const { return int(m_slides.size()); }
    QStringList slides() const { return m_slides; }
    int durationMs() const { return durationOf(m_index); }
    int durationOf(int index) const;
    double progress() const { return m_progress; }
    bool running() const { return m_bar.state() == QAbstractAnimation::Running; }
    bool paused() const { return m_paused; }
    bool fullScreen() const { return m_fullScreen; }
    double popupLeft() const { return m_placement.left; }
    double popupTop() const { return m_placement.top; }
    double pointerLeft() const { return m_placement.pointerLeft; }
    double pointerTop() const { return m_placement.pointerTop; }

    Q_INVOKABLE void next();
    Q_INVOKABLE void previous();
    // The gestures: a press toggles the progress, a release moves by where
    // it lands, a long press pauses until it is released.
    Q_INVOKABLE void press();
    Q_INVOKABLE void release(double x, double width, bool rightToLeft);
    Q_INVOKABLE void longPress();
    Q_INVOKABLE void longPressEnd();
    Q_INVOKABLE void toggleFullScreen();
    // The current slide's picture is downloading: its time does not run.
    Q_INVOKABLE void setSlideLoading(bool loading);
    Q_INVOKABLE void close();

Q_SIGNALS:
    void indexChanged();
    void progressChanged();
    void runningChanged();
    void pausedChanged();
    void fullScreenChanged();
    // The player is done: its popup goes (and the player with it).
    void closeRequested();

private:
    void startSlide();
    void stopBar();
    void runBar();
    void saveWatched(int value);

    HomePreferences &m_preferences;
    QStringList m_slides;
    QList<int> m_durations;
    StoryPopupPlacement m_placement;
    QVariantAnimation m_bar;
    int m_index = 0;
    double m_progress = 0;
    bool m_paused = false;
    bool m_fullScreen = false;
    bool m_closed = false;
};

} // namespace zivra::home
