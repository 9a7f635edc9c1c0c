// Renders the authentication screens to PNG files on the offscreen
// platform, against a scripted server, for a look at their layout:
//
//   auth_render --screen signin|otp|lock|pinpad|privacy|landing|register|upgrade|activation --width W
//               [--height H] [--lang en|ar] --out FILE.png
#include "account_activation_controller.h"
#include "app_auth_services.h"
#include "app_controller.h"
#include "app_theme.h"
#include "auth_fakes.h"
#include "fakes/core_fakes.h"
#include "fonts.h"
#include "locale_strings.h"
#include "pin_pad_controller.h"
#include "pin_store.h"
#include "root_app.h"
#include "sign_in_controller.h"
#include "startup.h"
#include "state/registry.h"
#include "state/router.h"
#include "unlock_controller.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>

// Builds the real root application around a scripted server, waits for one chosen screen to
// settle, saves the window as a PNG and quits. The screen name steers the run: it sets the session
// flags, the start route and whether a component is laid by hand over the root. Lock, pin pad and
// activation are laid over it; the others come from the root's own pages. Two timers do the work
// once the event loop runs: the first prepares the screen, the second, started inside the first,
// takes the picture.
Q_IMPORT_QML_PLUGIN(Zivra_AuthPlugin)
Q_IMPORT_QML_PLUGIN(Zivra_UiPlugin)

using namespace zivra;
using namespace zivra::auth;

int main(int argc, char **argv)
{
    // The platform is chosen when the application object is constructed, so this has to come
    // first. A value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Has to be chosen before the first window is made. The software renderer needs no GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QCommandLineParser parser;
    parser.addOptions({{"screen", "Screen.", "name", "signin"},
                       {"width", "Window width.", "px", "1280"},
                       {"height", "Window height.", "px", "720"},
                       {"lang", "Language.", "code", "en"},
                       {"out", "PNG file.", "file"}});
    parser.process(app);
    const QString screen = parser.value("screen");

    installFontFamilies();
    // The environment names the package whose translation tables hold
    // the application's own texts (the Arabic ones among them).
    prepareProcessRecords();
    LocaleStrings::setCurrent(new LocaleStrings(parser.value("lang")));
    applyTenantTheme(QStringLiteral("RURE_BU"));
    AppThemeSettings::instance().state = ThemeState::Light;

    auto api = std::make_shared<test::FakeApi>();
    // Only the otp screen submits a sign-in. As the sole scripted reply it repeats, so a second
    // login would get the same challenge.
    api->script("POST", QStringLiteral("switch/login"), test::fixtureReply(417, QStringLiteral("login_challenge.json")));
    api->script("GET", QStringLiteral("switch/privacy"),
                HttpReply{200, "<b>Terms and conditions / Privacy policy</b><br>This notice explains what the bank keeps.<br>Read it to the end."});
    api->script("GET", QStringLiteral("switch/register"),
                HttpReply{200, R"({"status": {"message": {"code": "0"}}, "config": {"allowGuest": 0, "allowZivraActivation": 1}})"});
    // Filled by hand instead of through Fixture. The secure store reads the fake server's map,
    // which starts empty, so no credential or pin is stored.
    auto context = std::make_shared<AuthContext>();
    context->api = api;
    context->secure = std::make_shared<test::FakeSecure>(*api);
    context->shell = std::make_shared<test::FakeShell>();

    // The options hold plain pointers to the window and the engine, so both are declared before
    // the root and destroyed after it.
    QQuickWindow window;
    window.resize(parser.value("width").toInt(), parser.value("height").toInt());
    QQmlEngine engine;
    RootApp::Options options;
    options.window = &window;
    options.engine = &engine;
    options.assetsDir = QDir(QStringLiteral(ZIVRA_SOURCE_ASSETS)).absolutePath();
    // These three are also the screens laid over the root further down. The upgrade needs a
    // session too but is an ordinary route, so it has its own flag.
    const bool signedIn = screen == QLatin1String("lock") || screen == QLatin1String("pinpad")
        || screen == QLatin1String("activation");
    const bool firstStart = screen == QLatin1String("privacy") || screen == QLatin1String("landing");
    const bool upgrade = screen == QLatin1String("upgrade");
    // For "privacy" the notice is not agreed and the landing is pending; for "landing" only the
    // landing is pending; for the rest both are done. The lock is open even for the lock screen,
    // since that one is placed by hand.
    options.initializer = [signedIn, firstStart, upgrade, screen](AppController *c) -> QCoro::Task<bool> {
        c->setPrivacyAgreed(screen != QLatin1String("privacy"));
        c->setLandingPending(firstStart);
        c->setAuthenticated(signedIn || upgrade);
        c->setLocked(false);
        co_return true;
    };
    static fakes::FakeSessionCheck session;
    static fakes::FakeRefreshEvents events;
    // Kept in step with the authenticated flag that the initializer sets.
    session.loggedIn = signedIn || upgrade;
    // "/app" is the home page for everybody; the sign-in screens have their own route.
    if (screen == QLatin1String("signin") || screen == QLatin1String("otp"))
        options.initialRoute = QStringLiteral("/app/auth");
    if (screen == QLatin1String("register"))
        options.initialRoute = QStringLiteral("/app/auth/register");
    if (upgrade)
        options.initialRoute = QStringLiteral("/app/profile/upgrade");
    // The catalog is filled before the root is built from the options, so there is no registry to
    // pass yet.
    addAuthPages(options.catalog, context, nullptr);
    RootApp root(options, session, events);
    // Needs the root's controller and router, so it stands after the construction and before the
    // start.
    connectAuthShell(*context, root.controller(), root.router());
    if (!root.start())
        return 1;
    window.show();

    // Declared outside the timer's callback so that the controllers outlive it and still serve
    // their QML when the picture is taken. The pad refers to the unlock controller, so it comes
    // after it and is destroyed first.
    std::unique_ptr<UnlockController> unlock;
    std::unique_ptr<PinPadController> pad;
    std::unique_ptr<AccountActivationController> activation;
    // The delay lets the event loop bring up the first page. Capturing by reference works because
    // main stays in exec() until the picture is done.
    QTimer::singleShot(100, &app, [&] {
        if (screen == QLatin1String("otp")) {
            // When no such controller is registered the cast gives null, and the window is
            // pictured as it stands.
            if (auto *signIn = qobject_cast<SignInController *>(root.registry()->find("SignInController"))) {
                signIn->setUserName(QStringLiteral("otpuser"));
                signIn->setPassword(QStringLiteral("x"));
                signIn->signIn();
            }
        } else if (signedIn) {
            // Made for all three screens, because the pin pad is built on an unlock controller.
            unlock = std::make_unique<UnlockController>(context);
            QObject *controller = unlock.get();
            QUrl url = lockScreenUrl();
            if (screen == QLatin1String("pinpad")) {
                pad = std::make_unique<PinPadController>(context, *unlock, [] {});
                pad->start();
                // Two digits, so that the picture shows an entry in progress.
                pad->addPinDigit(4);
                pad->addPinDigit(2);
                controller = pad.get();
                url = pinPadUrl();
            }
            QVariantMap extra;
            if (screen == QLatin1String("activation")) {
                activation = std::make_unique<AccountActivationController>(context);
                controller = activation.get();
                url = accountActivationPanelUrl();
                extra.insert(QStringLiteral("accountNumber"), QStringLiteral("0010012345001"));
                extra.insert(QStringLiteral("channel"), QStringLiteral("tesa"));
            }
            // The shell shows these over its own root, which mirrors the
            // layout in Arabic; so does this stand-in for it.
            QQmlComponent frame(&engine);
            frame.setData("import QtQuick\nimport Zivra.Core\nItem { LayoutMirroring.enabled: App.strings.rightToLeft;"
                          " LayoutMirroring.childrenInherit: true }",
                          QUrl(QStringLiteral("qrc:/auth_render/Frame.qml")));
            // Inside this block the name means the frame item, not the application; the second
            // timer lies outside the block and uses the application again. Null means the frame's
            // QML failed, and the run ends with code 1.
            auto *root = qobject_cast<QQuickItem *>(frame.create());
            if (!root) {
                std::fprintf(stderr, "%s\n", qPrintable(frame.errorString()));
                app.exit(1);
                return;
            }
            // The visual parent is what gets the item drawn. The size is copied once, not bound,
            // as nothing here resizes the window later.
            root->setParentItem(window.contentItem());
            root->setSize(window.contentItem()->size());
            QQmlComponent component(&engine, url);
            extra.insert(QStringLiteral("controller"), QVariant::fromValue(controller));
            // Initial properties are set before the component's creation completes, so its
            // bindings find the controller from the start.
            QObject *made = component.createWithInitialProperties(extra);
            if (auto *item = qobject_cast<QQuickItem *>(made)) {
                item->setParentItem(root);
                item->setSize(window.contentItem()->size());
            } else {
                std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            }
        }
        // Started here so that the 900 ms count from the prepared screen: the picture is taken
        // about 1000 ms after the loop starts.
        QTimer::singleShot(900, &app, [&] {
            const QImage image = window.grabWindow();
            if (!image.save(parser.value("out")))
                std::fprintf(stderr, "could not write %s\n", qPrintable(parser.value("out")));
            else
                std::printf("%s (%s)\n", qPrintable(parser.value("out")), qPrintable(root.router()->currentName()));
            app.quit();
        });
    });
    return app.exec();
}
