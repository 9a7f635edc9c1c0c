// Renders one route of the application to a PNG on the offscreen platform.
//
//   zivra_render --route /app --width 1280 [--height 720] [--lang en|ar]
//                [--theme light|dark|normal] [--startup] [--signed-in]
//                [--assets DIR] --out FILE.png
//
// --startup shows the start-up screen (the session initialiser never
// finishes); otherwise the stored flags count as accepted and the route is
// opened through the router, guards included.
#include "app_controller.h"
#include "app_theme.h"
#include "fonts.h"
#include "locale_strings.h"
#include "root_app.h"
#include "startup.h"
#include "state/router.h"

#include <QCommandLineParser>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

using namespace zivra;

namespace {

QCoro::Task<bool> neverFinishes(AppController *)
{
    QTimer never;
    never.start(24 * 3600 * 1000);
    co_await never;
    co_return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({
        {"route", "Route to open.", "path", "/app"},
        {"width", "Window width.", "px", "1280"},
        {"height", "Window height.", "px", "720"},
        {"lang", "Language (en or ar).", "code", "en"},
        {"theme", "light, dark or normal.", "name", "light"},
        {"entity", "Banking unit.", "code", "RURE_BU"},
        {"startup", "Show the start-up screen."},
        {"signed-in", "Render as a signed-in, unlocked user."},
        {"assets", "Assets folder.", "dir", QStringLiteral(ZIVRA_SOURCE_ASSETS)},
        {"out", "PNG file to write.", "file"},
        {"settle", "Milliseconds to wait before the grab.", "ms", "700"},
    });
    parser.process(app);
    if (!parser.isSet("out")) {
        std::fprintf(stderr, "zivra_render: --out is required\n");
        return 2;
    }

    installFontFamilies();
    prepareProcessRecords();
    LocaleStrings::setCurrent(new LocaleStrings(parser.value("lang")));
    applyTenantTheme(parser.value("entity"));
    const QString theme = parser.value("theme");
    AppThemeSettings::instance().state =
        theme == "dark" ? ThemeState::Dark : theme == "normal" ? ThemeState::Normal : ThemeState::Light;

    QQuickWindow window;
    window.resize(parser.value("width").toInt(), parser.value("height").toInt());
    QQmlEngine engine;

    RootApp::Options options;
    options.window = &window;
    options.engine = &engine;
    options.assetsDir = QDir(parser.value("assets")).absolutePath();
    const bool signedIn = parser.isSet("signed-in");
    if (parser.isSet("startup")) {
        options.initializer = neverFinishes;
    } else {
        options.initializer = [signedIn](AppController *controller) -> QCoro::Task<bool> {
            controller->setPrivacyAgreed(true);
            controller->setLandingPending(false);
            controller->setAuthenticated(signedIn);
            controller->setLocked(!signedIn);
            co_return true;
        };
    }
    options.isLoggedIn = [signedIn]() -> QCoro::Task<bool> { co_return signedIn; };
    options.initialRoute = QStringLiteral("/app");

    RootApp root(options);
    if (!root.start())
        return 1;
    window.show();

    const QString route = parser.value("route");
    const QString out = parser.value("out");
    int status = 0;
    QTimer::singleShot(50, &app, [&] {
        if (!parser.isSet("startup") && route != QLatin1String("/app"))
            root.router()->push(route);
        QTimer::singleShot(parser.value("settle").toInt(), &app, [&] {
            const QImage image = window.grabWindow();
            if (image.isNull() || !image.save(out)) {
                std::fprintf(stderr, "zivra_render: could not write %s\n", qPrintable(out));
                status = 1;
            } else {
                std::printf("%s (%s)\n", qPrintable(out), qPrintable(root.router()->currentName()));
            }
            app.quit();
        });
    });
    app.exec();
    return status;
}
