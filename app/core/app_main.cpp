/*
 * Starts the application inside a window and QML engine that the host has already created.
 * appMain() fills the process-wide settings first and then passes a HostStartup to bootstrapApp(),
 * which reaches the desktop through that object's overrides. startRoot() builds the root object,
 * and only once that has started does it subscribe to platform events and connectivity.
 * HostStartup owns the preferences store and the event subscription, and is itself deleted when
 * the window goes.
 */
#include "app_main.h"

#include "app_controller.h"
#include "app_session.h"
#include "connectivity_listener.h"
#include "core_logging.h"
#include "deployment_config.h"
#include "fonts.h"
#include "locale_strings.h"
#include "model_environment.h"
#include "preferences.h"
#include "root_app.h"
#include "startup.h"

#include "client_setup.h"
#include "logout.h"
#include "session_store.h"

#include "engine/channels.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>

namespace zivra {

namespace {

// The host's side of start-up on a desktop: no status bar and no screen
// orientation to set.
class HostStartup : public StartupPlatform
{
public:
    // static_cast makes no check at run time, so the launch must carry exactly a QQuickWindow and
    // a QQmlEngine. appMain() has turned away null ones before this runs.
    explicit HostStartup(const engine::AppLaunch &launch)
        : m_window(static_cast<QQuickWindow *>(launch.quickWindow))
        , m_engine(static_cast<QQmlEngine *>(launch.qmlEngine))
        , m_messenger(launch.messenger)
        , m_assets(QString::fromStdString(launch.assetsFolder))
    {
    }

    void initializeUiBinding() override {}

    QCoro::Task<bool> initializeCloudApp(CloudOptions options) override
    {
        // No cloud service is reached from here; the options are the app's.
        qCDebug(lcCore) << "cloud app" << kCloudAppName << "for project" << options.projectId;
        // The project id alone decides the result: an empty one gives false.
        co_return !options.projectId.isEmpty();
    }

    void setLightStatusBar() override {}
    // The co_return is what makes this empty body a coroutine; without it the function would end
    // without returning a Task.
    QCoro::Task<> requestPortraitOrientation() override { co_return; }

    QCoro::Task<Preferences *> openPreferences() override
    {
        // m_preferences owns the store. The shared pointer and the returned one only borrow it, so
        // they are valid no longer than this object keeps the store.
        m_preferences = Preferences::openUserStore();
        Preferences::setShared(m_preferences.get());
        co_return m_preferences.get();
    }

    void startRoot(const StartupState &state) override
    {
        RootApp::Options options;
        options.window = m_window;
        options.engine = m_engine;
        options.assetsDir = m_assets;
        options.state = state;
        options.isLoggedIn = [] { return isLoggedIn(); };
        options.initializer = [](AppController *controller) {
            SessionServices services;
            services.setUpApiClient = [](std::function<void(bool)> report) -> QCoro::Task<bool> {
                ApiSetup setup;
                setup.reportNetworkStatus = std::move(report);
                setup.serverConfig.baseUrls = AppEnvironment::instance().baseUrls;
                setup.serverConfig.apiVersion = AppEnvironment::instance().apiVersion;
                setup.clientConfig.healthCheckEnabled = true;
                setup.sessionConfig.onSessionExpired = [](http::Error) { return sessionExpiredHandler(); };
                co_await setUpApiClient(std::move(setup));
                co_return true;
            };
            services.secureRead = [](QString key) { return secureRead(std::move(key)); };
            services.isLoggedIn = [] { return isLoggedIn(); };
            services.clearSession = [] { return clearSession(); };
            services.packageInfo = [] {
                return std::pair<QString, QString>(QCoreApplication::applicationVersion(), QString());
            };
            return AppSession::initialize(controller, std::move(services));
        };
        m_root = new RootApp(std::move(options), m_window);
        // A root that does not start gets neither the event subscription nor the connectivity
        // listener.
        if (!m_root->start())
            return;

        // Deep links reach the controller and change nothing else.
        m_platformEvents = std::make_unique<engine::EventSubscription>(
            m_messenger, AppSettings::instance().appId.toStdString() + "/events");
        // The subscription belongs to this object and can outlive the controller. The QPointer
        // turns null when the controller is destroyed, and later events are then dropped.
        QPointer<AppController> controller(m_root->controller());
        m_platformEvents->listen({[controller](const engine::Value &) {
                                      if (controller)
                                          controller->onPlatformEvent();
                                  },
                                  {},
                                  {}});
        auto *connectivity = new ConnectivityListener(m_root->controller(), m_root);
        connectivity->attach(m_messenger);
    }

private:
    QQuickWindow *m_window;
    QQmlEngine *m_engine;
    engine::BinaryMessenger *m_messenger;
    QString m_assets;
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<engine::EventSubscription> m_platformEvents;
    // A QPointer, because this object does not delete the root; it reads as null once the root is
    // destroyed elsewhere.
    QPointer<RootApp> m_root;
};

} // namespace

bool appMain(const engine::AppLaunch &launch)
{
    // Checked before anything else, so a rejected launch leaves the process records untouched.
    if (!launch.quickWindow || !launch.qmlEngine)
        return false;
    // Qt Quick Controls takes its style before the first QML that imports it is loaded, so this
    // must stay ahead of the start-up chain.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    installFontFamilies();
    prepareProcessRecords();
    // Empty parts are dropped: "a,,b" gives two addresses, and an empty text gives an empty list.
    AppEnvironment::instance().baseUrls =
        QString::fromUtf8(deployment::kApiBaseUrls).split(QLatin1Char(','), Qt::SkipEmptyParts);
    setModelServerBaseUrls(AppEnvironment::instance().baseUrls);
    setModelTranslator([](const QString &key) { return translate(key); });

    // The platform part lives as long as the engine's window: a process may
    // start the engine more than once, each time with a new window.
    auto *window = static_cast<QQuickWindow *>(launch.quickWindow);
    auto *startup = new HostStartup(launch);
    // This connection is the only owner of the HostStartup. The signal comes from the QObject
    // destructor, when the window is no longer a QQuickWindow, so HostStartup's destructor must
    // not use m_window.
    QObject::connect(window, &QObject::destroyed, [startup] { delete startup; });
    runGuarded([startup] { return bootstrapApp(*startup); });
    // True says that the launch was accepted and the chain handed over; a later failure in the
    // chain does not change it.
    return true;
}

} // namespace zivra
