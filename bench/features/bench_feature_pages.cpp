// How fast each feature's first page comes up from the home's tiles after
// sign-in, and how many requests it takes, on the sandbox, through the
// window of the real application (run by hand, not a test).
//
// Each measurement is a start of its own on a fresh profile, in a window of
// 600 x 900 (at that width the home's services are tiles of the dashboard,
// not rows of the sidebar): sign-in with the demo customer, the dashboard
// drawn with its sections, then one tile pressed. The time runs from the release of the press (which delivers the
// click) to the first frame drawn with the page's content: the feature's
// module, its page and its controller are all made on that click, so every
// figure is a feature's first use. Requests are those the sandbox logged
// from the press to the frame; "late" those of the two seconds after it.
//
//   bench_feature_pages [--runs N] [--features transfers,bills,gold,cards,loans]
#include "bench_window.h"
#include "sandbox_process.h"
#include "window_driver.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <vector>

using namespace bench_window;
using namespace window_driver;

namespace {

struct Feature
{
    const char *name;
    const char *tile;    // the home's tile that opens it
    const char *route;   // where the tile leads
    const char *content; // the start of a name the page's content items carry
};

// The demo customer's tiles, each the first page of its feature.
const Feature kFeatures[] = {
    {"transfers", "service_internal_transfer", "/app/transfer/internal", "debitAccount_0"},
    {"bills", "service_topup", "/app/service/list/phone", "serviceTile_"},
    {"gold", "tile_gold", "/app/gold", "goldAccountCard_0"},
    {"cards", "tile_virtual_cards", "/app/virtualCards", "cardRevealButton_0"},
    {"loans", "service_eloan", "/app/eLoan", "loanRequestTile"},
};

const Feature *featureNamed(const QString &name)
{
    for (const Feature &feature : kFeatures) {
        if (name == QLatin1String(feature.name))
            return &feature;
    }
    return nullptr;
}

// The dashboard with its sections: the services, the quick section and the rates.
bool dashboardShown(const QString &tile)
{
    return findItem(tile) && findItem(QStringLiteral("quickAccessAddNow")) && findItem(QStringLiteral("fxAreaPicker"));
}

// Waits until the sandbox has had no request for a second and a half (at
// most 20 s), so that the home's own late requests (the latest transactions,
// its pictures) are not counted as the page's.
void waitForQuietServer()
{
    qsizetype last = -1;
    QElapsedTimer still;
    QElapsedTimer overall;
    overall.start();
    while (overall.elapsed() < 20000) {
        const qsizetype now = requestLog().size();
        if (now != last) {
            last = now;
            still.restart();
        } else if (still.elapsed() >= 1500) {
            return;
        }
        QTest::qWait(250);
    }
}

void openPhase()
{
    const Feature *feature = featureNamed(qEnvironmentVariable("ZIVRA_BENCH_FEATURE"));
    require(feature, "a feature to open");
    activateWindow();
    passFirstStart();
    signIn(demoCustomer());
    const QString tile = QString::fromLatin1(feature->tile);
    waitUntil([&] { return dashboardShown(tile); }, "the dashboard with its sections", 60000);
    // The dashboard lays itself out again as its sections come: the tile is
    // brought into view and left to rest before the press.
    scrollTo(QStringLiteral("dashboard"), tile);
    waitForQuietServer();
    const qsizetype before = requestLog().size();
    QElapsedTimer clock;
    clock.start();
    const qint64 pressed = pressAndTime(tile, clock);
    const QString route = QString::fromLatin1(feature->route);
    const QString content = QString::fromLatin1(feature->content);
    const qint64 drawn = frameOnceShown(clock, [&] {
        if (currentRoute() != route)
            return false;
        const QList<QQuickItem *> items = findItems(content);
        return std::any_of(items.begin(), items.end(), [](QQuickItem *item) { return shown(item); });
    }, std::string(feature->name) + "'s first page with its content");
    report(feature->name, drawn - pressed, before, requestLog().size());
}

struct Figures
{
    std::vector<double> ms;
    std::vector<double> requests;
    std::string paths;
};

int parentMain(int runs, const QStringList &names)
{
    qputenv("ZIVRA_SOURCE_DIR", ZIVRA_BENCH_SOURCE_DIR);
    qputenv("ZIVRA_BUILD_DIR", ZIVRA_BENCH_BUILD_DIR);
    SandboxProcess sandbox;
    if (!sandbox.start()) {
        std::fprintf(stderr, "bench_feature_pages: the sandbox did not start\n");
        return 1;
    }
    std::map<std::string, Figures> figures;
    bool failed = false;
    for (int round = 0; round < runs; ++round) {
        for (const QString &name : names) {
            QTemporaryDir profile;
            QProcessEnvironment env =
                sandbox.childEnvironment(profileEnvironment(profile.path()), QStringLiteral("open"));
            env.insert(QStringLiteral("ZIVRA_BENCH_FEATURE"), name);
            const ChildRun run = runChild(env);
            const std::vector<Reported> lines = reportedLines(run.output);
            for (const Reported &reported : lines) {
                Figures &f = figures[reported.what];
                f.ms.push_back(reported.ms);
                f.requests.push_back(reported.requests);
                f.paths = reported.paths;
            }
            const bool any = !lines.empty();
            if (!run.passed || !any) {
                failed = true;
                std::cout << name.toStdString() << ": the start failed:\n"
                          << run.output.right(1500).toStdString() << std::endl;
            }
        }
    }
    std::cout << "\nmedians over " << runs << " runs:" << std::endl;
    for (const QString &name : names) {
        const auto f = figures.find(name.toStdString());
        if (f == figures.end() || f->second.ms.empty())
            continue;
        const std::vector<double> &ms = f->second.ms;
        std::cout << "  " << f->first << ": " << median(ms) << " ms (min " << *std::min_element(ms.begin(), ms.end())
                  << ", max " << *std::max_element(ms.begin(), ms.end()) << "), " << median(f->second.requests)
                  << " requests: " << f->second.paths << std::endl;
    }
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariable("ZIVRA_E2E_PHASE") == QLatin1String("open"))
        return runPhase(QStringLiteral(ZIVRA_BENCH_DATA_DIR), openPhase, QSize(600, 900));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"runs", "Starts per feature (a fresh profile each).", "n", "5"});
    parser.addOption({"features", "The features to open, comma-separated.", "list",
                      "transfers,bills,gold,cards,loans"});
    parser.process(app);
    const QStringList names = parser.value("features").split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &name : names) {
        if (!featureNamed(name)) {
            std::fprintf(stderr, "bench_feature_pages: no feature \"%s\"\n", qPrintable(name));
            return 2;
        }
    }
    return parentMain(std::max(1, parser.value("runs").toInt()), names);
}
