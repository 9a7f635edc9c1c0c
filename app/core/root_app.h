// The root application: the app-wide objects, the route table, the QML root
// in the window, and the one-time session initialiser before the shell.
#pragma once

#include "app_router.h"
#include "startup.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class QQmlEngine;
#include <QQuickItem>
class QQuickWindow;

namespace state {
class ControllerRegistry;
class Overlay;
class Router;
} // namespace state

namespace zivra {

class AppContext;
class AppController;
class AppRouteObserver;
class LockedWindow;
class RefreshEvents;
class SessionCheck;
class PopupService;
class QtScheduler;
class AppTheme;
class KitPalette;

// Runs once before the first page; false when it failed (the start-up
// screen then stays).
using SessionInitializer = std::function<QCoro::Task<bool>(AppController *)>;

class RootApp : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QQuickWindow *window = nullptr;
        QQmlEngine *engine = nullptr;
        QString assetsDir;
        StartupState state;
        SessionInitializer initializer;
        PageCatalog catalog; // pages and controllers the features add
        QString initialRoute = QStringLiteral("/app");
        // The features' pages and controllers, added once the registry and
        // the app controller exist and before the route table is built.
        std::function<void(RootApp &, PageCatalog &)> addPages;
        // The whole application: a route of the table that no feature
        // serves is a fault too (a partial set of features leaves it to the
        // placeholder page).
        bool everyRoute = false;
        // The session initialiser's last step: the features' app-wide
        // controllers, once the API client and the flags are ready.
        std::function<void(RootApp &)> registerGlobalControllers;
        // Shown over everything while a signed-in session is locked; the
        // placeholder page when empty.
        QUrl lockScreen;
        // Laid beside the pages in wide windows; an empty box when empty.
        QUrl sidebar;
    };

    // `session` says whether a signed-in session is remembered; `events` is
    // the refresh channel the popups listen on. Both outlive the root.
    RootApp(Options options, SessionCheck &session, RefreshEvents &events, QObject *parent = nullptr);
    ~RootApp() override;

    // Loads the translations, shows the root view and schedules the session
    // initialiser. False when the root view could not be made.
    bool start();
    // Runs `task` once the start-up screen has been drawn (at once when that
    // has happened). Work the first frame does not need waits for it: the
    // window shows first.
    void afterStartupDrawn(std::function<void()> task);

    QQmlEngine *engine() const { return m_options.engine; }
    state::ControllerRegistry *registry() const { return m_registry; }
    state::Router *router() const { return m_router; }
    AppController *controller() const { return m_controller; }
    AppContext *context() const { return m_context; }
    AppTheme *theme() const { return m_theme; }
    // The colours every view draws with, fed by theme().
    KitPalette *palette() const;
    QQuickItem *rootItem() const { return m_rootItem; }
    // The route rows that do not resolve, as logged; in a debug or sandbox
    // build start() fails while there is any.
    QStringList routeFaults() const { return m_routeFaults; }
    // True in a debug or sandbox build: start() fails on a route fault.
    static bool stopsOnRouteFaults();
    // Completes once the initialiser has finished (true on success).
    bool sessionReady() const;

    // Language, theme (index) and their effect on screen at once.
    void applyLanguage(const QString &languageCode);
    void applyThemeState(int index);

private:
    QCoro::Task<> initializeSession();
    void watchWindow();
    void waitForStartupFrame();
    void startupFrameDrawn();

    Options m_options;
    state::ControllerRegistry *m_registry = nullptr;
    state::Overlay *m_overlay = nullptr;
    state::Router *m_router = nullptr;
    QtScheduler *m_scheduler = nullptr;
    AppTheme *m_theme = nullptr;
    PopupService *m_popups = nullptr;
    AppController *m_controller = nullptr;
    AppContext *m_context = nullptr;
    std::unique_ptr<AppRouteObserver> m_observer;
    std::unique_ptr<LockedWindow> m_lockedWindow;
    QPointer<QQuickItem> m_rootItem;
    bool m_startupDrawn = false;
    std::vector<std::function<void()>> m_afterStartup;
    QList<QMetaObject::Connection> m_frameWait;
    QStringList m_routeFaults;
};

} // namespace zivra
