#include "host_main.h"

#include "app_ports.h"

#include "app_controller.h"
#include "app_environment.h"
#include "app_theme.h"
#include "popup_service.h"
#include "app_accounts_cache.h"
#include "app_session.h"
#include "connectivity_listener.h"
#include "documents_folder.h"
#include "external_link.h"
#include "core_logging.h"
#include "deployment_config.h"
#include "fonts.h"
#include "locale_strings.h"
#include "model_environment.h"
#include "preferences.h"
#include "root_app.h"
#include "startup.h"

#include "cloud_core.h"
#include "cloud_core_client.h"

#include "batch_requests.h"
#include "client_setup.h"
#include "current_user.h"
#include "logout.h"
#include "picture_network.h"
#include "plugin_secure_storage.h"
#include "session_store.h"

#include "engine/channels.h"
#include "state/router.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlEngine>
#include <QQuickWindow>

namespace zivra {

namespace {

// What the API client's logout asks of the shell.
void installLogoutHooks(RootApp *root)
{
    QPointer<AppController> controller(root->controller());
    QPointer<state::Router> router(root->router());
    QPointer<AppTheme> theme(root->theme());
    LogoutHooks hooks;
    hooks.showPleaseWait = [] { AppPorts::instance().popups.showPleaseWait(); };
    hooks.isAuthenticated = [controller] { return controller && controller->isAuthenticated(); };
    hooks.setAuthenticated = [controller](bool value) {
        if (controller)
            controller->setAuthenticated(value);
    };
    hooks.resetUnitAndTheme = [theme] {
        if (Preferences *prefs = Preferences::shared()) {
            prefs->remove(QString::fromLatin1(PreferenceKey::TargetEntity));
            prefs->remove(QString::fromLatin1(PreferenceKey::Tenant));
        }
        AppEnvironment::instance().targetEntity = entityForAppId();
        applyTenantTheme(AppEnvironment::instance().targetEntity);
        if (theme)
            theme->refresh();
    };
    hooks.closePopups = [] { AppPorts::instance().popups.closePopups(QVariant()); };
    hooks.forgetCachedData = [] {
        forgetCachedAccounts();
        forgetCachedUserProfile();
        forgetDocuments();
    };
    hooks.goToApp = [router] {
        if (router)
            router->replaceAll(QStringLiteral("/app"));
    };
    setLogoutHooks(std::move(hooks));
    // A batch that got no nonces renews the session by asking for the user.
    BatchNonces::instance().refreshProfile = []() -> QCoro::Task<> { co_await currentUserProfile(true); };
    // The hooks go with the shell they reach, never at process exit.
    QObject::connect(root, &QObject::destroyed, [] { setLogoutHooks({}); });
}

// The session initialiser's platform: the API client over the
// secure-storage plug-in and the preferences store, this machine's session.
class ApiSessionPlatform final : public SessionPlatform, public SessionCheck
{
public:
    ApiSessionPlatform(std::shared_ptr<SecureStorage> storage, QString certificate, QString probe,
                       std::shared_ptr<QSettings> preferences)
        : m_storage(std::move(storage))
        , m_certificate(std::move(certificate))
        , m_probe(std::move(probe))
        , m_preferences(std::move(preferences))
    {
    }

    QCoro::Task<bool> setUpApiClient(std::function<void(bool)> reportNetworkStatus) override
    {
        if (!m_preferences) {
            qCCritical(lcCore) << "the API client needs the preferences store";
            co_return false;
        }
        ApiSetup setup;
        setup.storage = m_storage;
        setup.preferences = m_preferences;
        setup.reportNetworkStatus = std::move(reportNetworkStatus);
        setup.serverConfig.baseUrls = AppEnvironment::instance().baseUrls;
        if (!AppEnvironment::instance().apiVersion.isEmpty())
            setup.serverConfig.apiVersion = AppEnvironment::instance().apiVersion;
        setup.clientConfig.healthCheckEnabled = true;
        setup.clientConfig.certificatePath = m_certificate;
        setup.clientConfig.connectivityProbeUrl = m_probe;
        setup.clientConfig.headerProvider.callback = [] { return requestHeaderProvider(); };
        setup.sessionConfig.onSessionExpired = [](http::Error) { return sessionExpiredHandler(); };
        co_await zivra::setUpApiClient(std::move(setup));
        co_return true;
    }
    QCoro::Task<bool> isLoggedIn() override { return zivra::isLoggedIn(); }
    QCoro::Task<> clearSession() override { return zivra::clearSession(); }
    std::pair<QString, QString> packageInfo() const override { return releasePackageInfo(); }

private:
    std::shared_ptr<SecureStorage> m_storage;
    QString m_certificate;
    QString m_probe;
    std::shared_ptr<QSettings> m_preferences;
};

// The host's side of start-up on a desktop: no status bar and no screen
// orientation to set.
class HostStartup : public StartupPlatform
{
public:
    HostStartup(const engine::AppLaunch &launch, ServerSettings server, AppFeatures features)
        : m_window(static_cast<QQuickWindow *>(launch.quickWindow))
        , m_engine(static_cast<QQmlEngine *>(launch.qmlEngine))
        , m_scope(static_cast<QObject *>(launch.appScope))
        , m_messenger(launch.messenger)
        , m_assets(QString::fromStdString(launch.assetsFolder))
        , m_server(std::move(server))
        , m_features(std::move(features))
    {
    }

    void initializeUiBinding() override {}

    QCoro::Task<bool> initializeCloudApp(CloudOptions options) override
    {
        cloud::AppOptions app;
        app.apiKey = options.apiKey.toStdString();
        app.appId = options.appId.toStdString();
        app.messagingSenderId = options.messagingSenderId.toStdString();
        app.projectId = options.projectId.toStdString();
        app.databaseUrl = options.databaseUrl.toStdString();
        app.storageBucket = options.storageBucket.toStdString();
        cloud::CloudCoreClient client(m_messenger);
        const cloud::InitializeOutcome outcome = co_await client.initializeApp(std::move(app), kCloudAppName);
        if (!outcome.ok)
            qCCritical(lcCore) << "the cloud project could not be initialised:" << QString::fromStdString(outcome.error);
        co_return outcome.ok;
    }

    void setLightStatusBar() override {}
    QCoro::Task<> requestPortraitOrientation() override { co_return; }

    QCoro::Task<Preferences *> openPreferences() override
    {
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
        options.addPages = m_features.addPages;
        options.everyRoute = m_features.everyRoute;
        options.registerGlobalControllers = m_features.registerGlobalControllers;
        options.lockScreen = m_features.lockScreen;
        options.sidebar = m_features.sidebar;
        // The session lives in the secure-storage plug-in, reached through its channel.
        QString certificate = m_server.certificate;
        if (!certificate.isEmpty() && QDir::isRelativePath(certificate))
            certificate = QDir(m_assets).filePath(certificate);
        // The failover index lives in the application's own preferences store.
        std::shared_ptr<QSettings> preferences(std::shared_ptr<void>(), m_preferences ? m_preferences->settings() : nullptr);
        m_session = std::make_unique<ApiSessionPlatform>(std::make_shared<PluginSecureStorage>(m_messenger), certificate,
                                                         m_server.connectivityProbeUrl, preferences);
        options.initializer = [session = m_session.get(), start = m_features.sessionStart](AppController *controller) {
            AppPorts &ports = AppPorts::instance();
            return AppSession::initialize(*controller, SessionServices{*session, ports.secure, ports.events, start});
        };
        // The application's objects go before the window and the QML engine.
        m_root = new RootApp(std::move(options), *m_session, AppPorts::instance().events, m_scope ? m_scope : static_cast<QObject *>(m_window));
        installLogoutHooks(m_root);
        if (!m_root->start())
            return;

        // Deep links reach the controller and change nothing else.
        m_platformEvents = std::make_unique<engine::EventSubscription>(
            m_messenger, AppSettings::instance().appId.toStdString() + "/events");
        QPointer<AppController> controller(m_root->controller());
        m_platformEvents->listen({[controller](const engine::Value &) {
                                      if (controller)
                                          controller->onPlatformEvent();
                                  },
                                  {},
                                  {}});
        auto *connectivity = new ConnectivityListener(*m_root->controller(), AppPorts::instance().events, m_root);
        // The network's status is asked for once the window has shown.
        m_root->afterStartupDrawn([connectivity, messenger = m_messenger] { connectivity->attach(messenger); });
        // Outside addresses go to the url_launcher plug-in while this root lives.
        setUrlLauncher(pluginUrlLauncher(m_messenger));
        setPlatformMessenger(m_messenger);
        QObject::connect(m_root, &QObject::destroyed, [] {
            setUrlLauncher({});
            setPlatformMessenger(nullptr);
        });
    }

private:
    QQuickWindow *m_window;
    QQmlEngine *m_engine;
    QObject *m_scope;
    engine::BinaryMessenger *m_messenger;
    QString m_assets;
    ServerSettings m_server;
    AppFeatures m_features;
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<ApiSessionPlatform> m_session;
    std::unique_ptr<engine::EventSubscription> m_platformEvents;
    QPointer<RootApp> m_root;
};

} // namespace

bool appMain(const engine::AppLaunch &launch, ServerSettings server, AppFeatures features)
{
    if (!launch.quickWindow || !launch.qmlEngine)
        return false;
    // Pictures the views name by address travel pinned, to the server in use.
    installPictureNetwork(static_cast<QQmlEngine *>(launch.qmlEngine));
    useApplicationFontConfiguration(QString::fromStdString(launch.assetsFolder));
    preloadFontDatabase();
    // The controls' style, read when QML first imports Qt Quick Controls
    // (after the start-up screen): set here, the application library need
    // not link Qt Quick Controls, so its libraries do not load before the
    // first frame.
    qputenv("QT_QUICK_CONTROLS_STYLE", "Material");
    installFontFamilies();
    prepareProcessRecords();
    AppEnvironment::instance().baseUrls = server.baseUrls;
    AppEnvironment::instance().apiVersion = server.apiVersion;
    setModelServerBaseUrls(AppEnvironment::instance().baseUrls);
    setModelTranslator([](const QString &key) { return translate(key); });

    // The platform part lives as long as the engine's window: a process may
    // start the engine more than once, each time with a new window.
    QObject *owner = launch.appScope ? static_cast<QObject *>(launch.appScope) : static_cast<QObject *>(launch.quickWindow);
    auto *startup = new HostStartup(launch, std::move(server), std::move(features));
    QObject::connect(owner, &QObject::destroyed, [startup] { delete startup; });
    runGuarded([startup] { return bootstrapApp(*startup); });
    return true;
}

} // namespace zivra
