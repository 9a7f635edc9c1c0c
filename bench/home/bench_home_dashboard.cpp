// How fast the dashboard comes up and how many requests it takes, on the
// sandbox, through the window of the real application (run by hand, not a
// test). Each round is a fresh profile and two starts of the application:
//
//   sign-in  from the press on "Save" of the PIN step (the sign-in reply has
//            come; this press is the customer's last step) to the first frame
//            drawn with the cards, the quick section, the latest transactions
//            and the rates;
//   restart  a second start on that profile: from the unlock PIN typed on the
//            lock screen to the same frame (the home's stored signature lives
//            in memory only, so this load sends "-1");
//   refresh  in that second start: from the press on the refresh button to
//            the frame after the reload (this one sends the stored signature).
//
// Requests are counted by the sandbox: for sign-in and refresh those made
// from the press to the frame; for the restart those of the whole start up to
// the frame. "+late" are those that came in the two seconds after the frame.
//
//   bench_home_dashboard [--runs N]
#include "bench_window.h"
#include "sandbox_process.h"
#include "window_driver.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <vector>

using namespace bench_window;
using namespace window_driver;

namespace {

const QString kCard = QStringLiteral("balanceLine_101001234521GGI21001");

bool dashboardShown()
{
    return findItem(kCard) && findItem(QStringLiteral("quickAccessAddNow")) && findItem(QStringLiteral("transactionRow0"))
        && findItem(QStringLiteral("fxAreaPicker"));
}

void signInPhase()
{
    passFirstStart();
    clickThrough(QStringLiteral("homeSignInButton"), QStringLiteral("userNameField"));
    const Customer customer = demoCustomer();
    type(QStringLiteral("userNameField"), customer.user);
    type(QStringLiteral("passwordField"), customer.password);
    click(QStringLiteral("signInButton"));
    type(QStringLiteral("pinField"), customer.pin);
    type(QStringLiteral("pinConfirmationField"), customer.pin);
    const qsizetype before = requestLog().size();
    QElapsedTimer clock;
    clock.start();
    const qint64 pressed = pressAndTime(QStringLiteral("savePinButton"), clock);
    const qint64 drawn = frameOnceShown(clock, dashboardShown, "the dashboard with its sections");
    const qsizetype atFrame = requestLog().size();
    report("sign-in", drawn - pressed, before, atFrame);
}

void restartPhase()
{
    activateWindow();
    waitFor(QStringLiteral("lockScreen"), 60000);
    const qsizetype before = qEnvironmentVariable("ZIVRA_BENCH_LOG_START").toLongLong();
    QElapsedTimer clock;
    clock.start();
    typeUnlockPin(demoCustomer().pin);
    const qint64 typed = clock.elapsed();
    const qint64 drawn = frameOnceShown(clock, [] { return !findItem(QStringLiteral("lockScreen")) && dashboardShown(); },
                                       "the dashboard with its sections");
    report("restart", drawn - typed, before, requestLog().size());

    // A refresh with the signature the restart's load stored.
    QObject *home = findItem(QStringLiteral("dashboard"))->property("controller").value<QObject *>();
    const int loads = home->property("loadCount").toInt();
    const qsizetype refreshBefore = requestLog().size();
    clock.restart();
    const qint64 pressed = pressAndTime(QStringLiteral("homeRefreshButton"), clock);
    const QPointer<QObject> watched(home);
    const qint64 reloaded = frameOnceShown(clock, [watched, loads] {
        return watched && watched->property("loadCount").toInt() > loads && dashboardShown();
    }, "the dashboard reloaded");
    report("refresh", reloaded - pressed, refreshBefore, requestLog().size());
}

struct Figures
{
    std::vector<double> ms;
    std::vector<int> requests;
};

int parentMain(int runs)
{
    qputenv("ZIVRA_SOURCE_DIR", ZIVRA_BENCH_SOURCE_DIR);
    qputenv("ZIVRA_BUILD_DIR", ZIVRA_BENCH_BUILD_DIR);
    SandboxProcess sandbox;
    if (!sandbox.start()) {
        std::fprintf(stderr, "bench_home_dashboard: the sandbox did not start\n");
        return 1;
    }
    std::map<std::string, Figures> figures;
    const auto take = [&](const ChildRun &run) {
        const std::vector<Reported> lines = reportedLines(run.output);
        for (const Reported &reported : lines) {
            Figures &f = figures[reported.what];
            f.ms.push_back(reported.ms);
            f.requests.push_back(reported.requests);
        }
        const bool any = !lines.empty();
        if (!run.passed || !any)
            std::cout << "a start failed:\n" << run.output.right(1500).toStdString() << std::endl;
    };
    for (int round = 0; round < runs; ++round) {
        QTemporaryDir profile;
        QProcessEnvironment env = sandbox.childEnvironment(profileEnvironment(profile.path()), QStringLiteral("sign-in"));
        take(runChild(env));
        env = sandbox.childEnvironment(profileEnvironment(profile.path()), QStringLiteral("restart"));
        env.insert(QStringLiteral("ZIVRA_BENCH_LOG_START"),
                   QString::number(sandbox.control(QStringLiteral("/control/stats")).value("requests").toArray().size()));
        take(runChild(env));
    }
    std::cout << "\nmedians over " << runs << " rounds:" << std::endl;
    for (const auto &[name, f] : figures) {
        std::vector<double> requests(f.requests.begin(), f.requests.end());
        std::cout << "  " << name << ": " << median(f.ms) << " ms, " << median(requests) << " requests (min "
                  << *std::min_element(f.ms.begin(), f.ms.end()) << ", max " << *std::max_element(f.ms.begin(), f.ms.end())
                  << " ms)" << std::endl;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString phase = qEnvironmentVariable("ZIVRA_E2E_PHASE");
    if (phase == QLatin1String("sign-in"))
        return runPhase(QStringLiteral(ZIVRA_BENCH_DATA_DIR), signInPhase);
    if (phase == QLatin1String("restart"))
        return runPhase(QStringLiteral(ZIVRA_BENCH_DATA_DIR), restartPhase);

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"runs", "Rounds (a fresh profile each).", "n", "5"});
    parser.process(app);
    return parentMain(std::max(1, parser.value("runs").toInt()));
}
