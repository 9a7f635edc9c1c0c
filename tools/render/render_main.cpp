// Renders the real application to a PNG on the offscreen platform: the
// host's window, engine and plug-ins, the application library, and the
// sandbox behind it, in a fresh profile of its own.
//
//   zivra_render --route /app/auth --width 600 [--height 720] [--lang en|ar]
//                [--theme light|dark|normal] [--entity RURE_BU|RURE_IBU]
//                [--signed-in [--customer demo|amal|otpuser|dormant] | --locked]
//                [--click NAME]... [--type NAME=TEXT]...
//                [--scroll LIST=NAME]... [--vc-terms]
//                [--settle MS] --out FILE.png
//
// A first start shows the privacy notice and the landing slides; the tool
// passes them unless the route is one of them. --signed-in signs the
// sandbox's demo customer (or the --customer named) in (PIN set) before
// opening the route; --locked
// restarts such a session and grabs its lock screen. --click presses the
// visible item with that objectName (the topmost), --type clicks it and
// types the text ("{base}" in it is the sandbox's first base URL), --scroll
// turns the wheel over the list until the item shows; they run
// in the order given once the route has settled.
// --vc-terms shows the virtual-card terms dialog over the route before the
// steps.
#include "render_driver.h"

#include "sandbox_process.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>

namespace {

render::Shot shotFrom(const QCommandLineParser &parser)
{
    render::Shot shot;
    shot.route = parser.value("route");
    shot.size = QSize(parser.value("width").toInt(), parser.value("height").toInt());
    shot.signedIn = parser.isSet("signed-in");
    shot.customer = parser.value("customer");
    shot.locked = parser.isSet("locked");
    shot.vcTerms = parser.isSet("vc-terms");
    // Clicks and typing run in the order they were given.
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        for (const char *option : {"click", "type", "scroll"}) {
            const QString name = QStringLiteral("--") + QLatin1String(option);
            QString value;
            if (argument == name && i + 1 < arguments.size())
                value = arguments.at(++i);
            else if (argument.startsWith(name + QLatin1Char('=')))
                value = argument.mid(name.size() + 1);
            else
                continue;
            const auto kind = qstrcmp(option, "type") == 0     ? render::Shot::Step::Type
                              : qstrcmp(option, "scroll") == 0 ? render::Shot::Step::Scroll
                                                               : render::Shot::Step::Click;
            shot.steps.append({kind, value});
        }
    }
    shot.settleMs = parser.value("settle").toInt();
    shot.out = parser.value("out");
    return shot;
}

// The stored choices the application reads at start.
void writePreferences(const QCommandLineParser &parser)
{
    QSettings prefs(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zivralite"), QStringLiteral("preferences"));
    prefs.setValue(QStringLiteral("pref_selected_lang"), parser.value("lang"));
    const QString theme = parser.value("theme");
    prefs.setValue(QStringLiteral("pref_selected_theme"), theme == "dark" ? 2 : theme == "normal" ? 0 : 1);
    prefs.setValue(QStringLiteral("targetEntity"), parser.value("entity"));
    prefs.sync();
}

// One start of the application in a child process on the given profile.
int runPhase(const QString &phase, const QString &profile, const SandboxProcess &sandbox)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZIVRA_RENDER_PHASE", phase);
    env.insert("HOME", profile);
    env.insert("XDG_CONFIG_HOME", profile + "/config");
    env.insert("XDG_DATA_HOME", profile + "/data");
    env.insert("XDG_CACHE_HOME", profile + "/cache");
    env.insert("XDG_STATE_HOME", profile + "/state");
    env.remove("DBUS_SESSION_BUS_ADDRESS"); // no desktop keyring: the key file in the profile
    if (env.value("QT_QPA_PLATFORM").isEmpty())
        env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZIVRA_RENDER_BASE_URLS", sandbox.baseUrls().join(','));
    env.insert("ZIVRA_RENDER_CERTIFICATE", QStringLiteral(ZIVRA_RENDER_BUILD_DIR "/sandbox/sandbox.crt"));
    env.insert("ZIVRA_RENDER_PROBE_URL", sandbox.controlUrl("/generate_204"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    if (!child.waitForStarted(10000) || !child.waitForFinished(180000)) {
        child.kill();
        child.waitForFinished(3000);
        std::fprintf(stderr, "zivra_render: the %s start did not finish\n", qPrintable(phase));
        return 1;
    }
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const bool child = qEnvironmentVariableIsSet("ZIVRA_RENDER_PHASE");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the host does: the in-app browser shares the window's contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({
        {"route", "Route to open.", "path", "/app"},
        {"width", "Window width.", "px", "1280"},
        {"height", "Window height.", "px", "720"},
        {"lang", "Language (en or ar).", "code", "en"},
        {"theme", "light, dark or normal.", "name", "light"},
        {"entity", "Banking unit (RURE_BU or RURE_IBU).", "code", "RURE_BU"},
        {"signed-in", "Sign the sandbox's demo customer in first."},
        {"customer", "Who signs in with --signed-in: demo, amal, otpuser or dormant.", "name", "demo"},
        {"locked", "Show the lock screen of a remembered session."},
        {"click", "Click the visible item with this objectName (repeatable).", "name"},
        {"type", "Click the item and type the text (repeatable).", "name=text"},
        {"scroll", "Turn the wheel over the list until the item shows (repeatable).", "list=name"},
        {"vc-terms", "Show the virtual-card terms dialog over the route before the steps."},
        {"settle", "Milliseconds to wait before the grab.", "ms", "700"},
        {"out", "PNG file to write.", "file"},
    });
    parser.process(app);
    if (!parser.isSet("out")) {
        std::fprintf(stderr, "zivra_render: --out is required\n");
        return 2;
    }
    const render::Shot shot = shotFrom(parser);
    if (shot.size.width() <= 0 || shot.size.height() <= 0) {
        std::fprintf(stderr, "zivra_render: --width and --height must be positive\n");
        return 2;
    }

    if (child) {
        const QString phase = qEnvironmentVariable("ZIVRA_RENDER_PHASE");
        return phase == QLatin1String("prepare") ? render::prepareLockedProfile(shot) : render::takeShot(shot);
    }

    qputenv("ZIVRA_SOURCE_DIR", ZIVRA_RENDER_SOURCE_DIR);
    qputenv("ZIVRA_BUILD_DIR", ZIVRA_RENDER_BUILD_DIR);
    SandboxProcess sandbox;
    if (!sandbox.start()) {
        std::fprintf(stderr, "zivra_render: the sandbox did not start\n");
        return 1;
    }
    QTemporaryDir profile;
    if (!profile.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(profile.filePath("config")));
    writePreferences(parser);
    if (shot.locked) {
        if (const int status = runPhase(QStringLiteral("prepare"), profile.path(), sandbox))
            return status;
    }
    return runPhase(QStringLiteral("shoot"), profile.path(), sandbox);
}
