// Time to first frame and peak memory of the host with the real data/app.so,
// against a minimal Qt Quick window measured in the same run (run by hand,
// not a test). Each start is a separate process, offscreen. A round starts
// each program on a fresh profile (first start) and then once more on the
// same profile (warm start); the programs take turns so that load on the
// machine falls on both alike, after one round that is not counted (it
// warms the disk cache). Then, where the build has the end-to-end
// application, the peak memory of a start that signs in on the sandbox and
// draws the home route, against the minimal window's.
//
//   bench_host_start [--runs N] [--timeout SECONDS] [--host PATH] [--minimal PATH]
//                    [--signed-in-runs N]

#include "start_probe.h"

#if defined(ZIVRA_BENCH_SIGNED_IN)
#include "sandbox_process.h"
#endif

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <initializer_list>
#include <cstdio>
#include <vector>

using namespace zivra;

namespace {

struct Summary
{
    double median = 0;
    double min = 0;
    double max = 0;
};

Summary summarise(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

struct Series
{
    const char *name;
    std::vector<double> firstFrameMs;
    std::vector<double> peakMiB;
    int badEnds = 0; // starts that drew but then failed to end cleanly
};

// One start. A start that draws counts even if it then ends badly (its time
// to first frame and its peak are real), but the end is reported and makes
// the whole run fail. One that never draws ends the benchmark: figures
// without it would flatter the program.
bool runOnce(Series &series, const StartSetup &setup, int timeoutMs, int round)
{
    const StartResult result = measureStart(setup, timeoutMs);
    if (!result.drawn) {
        std::fprintf(stderr, "%s: %s\n", series.name, qPrintable(result.error));
        return false;
    }
    if (round > 0) {
        series.firstFrameMs.push_back(result.sample.firstFrameMs);
        series.peakMiB.push_back(result.sample.peakMiB);
        std::printf("run %3d  %-24s %9.1f ms %9.1f MiB\n", round, series.name, result.sample.firstFrameMs,
                    result.sample.peakMiB);
    } else {
        std::printf("warm-up  %-24s %9.1f ms %9.1f MiB  (not counted)\n", series.name,
                    result.sample.firstFrameMs, result.sample.peakMiB);
    }
    std::fflush(stdout);
    if (!result.ok()) {
        ++series.badEnds;
        std::fprintf(stderr, "%s, after its first frame: %s\n", series.name, qPrintable(result.error));
        std::fflush(stderr);
    }
    return true;
}

// A first start on a fresh profile, then a warm start on the same one.
bool runRound(Series &first, Series &warm, const QString &program, int timeoutMs, int round)
{
    QTemporaryDir profile;
    if (!profile.isValid() || !makeProfile(profile.path())) {
        std::fprintf(stderr, "cannot make a temporary profile\n");
        return false;
    }
    StartSetup setup;
    setup.program = program;
    setup.profile = profile.path();
    return runOnce(first, setup, timeoutMs, round) && runOnce(warm, setup, timeoutMs, round);
}

void printRow(const Series &series)
{
    const Summary frame = summarise(series.firstFrameMs);
    const Summary peak = summarise(series.peakMiB);
    std::printf("%-24s %9.1f %9.1f %9.1f   %9.1f %9.1f %9.1f\n", series.name, frame.median, frame.min, frame.max,
                peak.median, peak.min, peak.max);
}

void printRatio(const char *name, const Series &host, const Series &minimal, bool withTime = true)
{
    const double peak = summarise(host.peakMiB).median / summarise(minimal.peakMiB).median;
    if (withTime) {
        const double frame = summarise(host.firstFrameMs).median / summarise(minimal.firstFrameMs).median;
        std::printf("%-24s %8.2fx%23s%8.2fx  (of the medians)\n", name, frame, "", peak);
    } else {
        std::printf("%-24s %9s%23s%8.2fx  (of the medians)\n", name, "", "", peak);
    }
}

// Wall times on a shared machine follow its load; the figures say how busy it was.
void printLoad(const char *when)
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (file.open(QIODevice::ReadOnly))
        std::printf("load average %s: %s\n", when, file.readLine().trimmed().constData());
}

QString checkedProgram(const QString &path, const char *what)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isExecutable()) {
        std::fprintf(stderr, "%s not found or not executable: %s\n", what, qPrintable(path));
        return {};
    }
    return info.absoluteFilePath();
}

#if defined(ZIVRA_BENCH_SIGNED_IN)
// Starts of the end-to-end application on a fresh profile each, against one
// sandbox: the privacy notice, the landing, sign-in with a one-time code, the
// PIN and the home route drawn. Only the peak memory is compared; the time
// follows the sandbox and the steps.
bool runSignedIn(Series &series, int runs, int timeoutMs)
{
    qputenv("ZIVRA_SOURCE_DIR", ZIVRA_BENCH_SOURCE_DIR);
    qputenv("ZIVRA_BUILD_DIR", ZIVRA_BENCH_BUILD_DIR);
    SandboxProcess sandbox;
    if (!sandbox.start()) {
        std::fprintf(stderr, "the sandbox did not start\n");
        return false;
    }
    const QByteArray build(ZIVRA_BENCH_BUILD_DIR);
    for (int round = 0; round <= runs; ++round) {
        QTemporaryDir profile;
        if (!profile.isValid() || !makeProfile(profile.path())) {
            std::fprintf(stderr, "cannot make a temporary profile\n");
            return false;
        }
        StartSetup setup;
        setup.program = QStringLiteral(ZIVRA_BENCH_SIGNED_IN);
        setup.profile = profile.path();
        setup.readyLine = QStringLiteral("phase passed");
        setup.closeAfterFirstFrame = false;
        setup.unset = {"DBUS_SESSION_BUS_ADDRESS"}; // the secure store's key in the profile
        setup.environment = {
            {"ZIVRA_E2E_PHASE", "first"},
            {"ZIVRA_TEST_DATA_DIR", build + "/tests/e2e/data"},
            {"ZIVRA_E2E_BASE_URLS", sandbox.baseUrls().join(QLatin1Char(',')).toUtf8()},
            {"ZIVRA_E2E_CERTIFICATE", build + "/sandbox/sandbox.crt"},
            {"ZIVRA_E2E_PROBE_URL", sandbox.controlUrl(QStringLiteral("/generate_204")).toUtf8()},
        };
        const bool drawn = runOnce(series, setup, timeoutMs, round);
        // Reads what the sandbox wrote meanwhile, so that its output never fills up.
        QCoreApplication::processEvents();
        if (!drawn)
            return false;
    }
    return true;
}
#endif

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Time to first frame and peak memory of the host against a minimal Qt Quick window."));
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Counted starts of each program."),
                                        QStringLiteral("n"), QStringLiteral("10"));
    const QCommandLineOption timeoutOption(QStringLiteral("timeout"), QStringLiteral("Limit of one start."),
                                           QStringLiteral("seconds"), QStringLiteral("60"));
    const QCommandLineOption hostOption(QStringLiteral("host"), QStringLiteral("The host executable."),
                                        QStringLiteral("path"), QStringLiteral(ZIVRA_BENCH_HOST));
    const QCommandLineOption minimalOption(QStringLiteral("minimal"), QStringLiteral("The minimal window program."),
                                           QStringLiteral("path"), QStringLiteral(ZIVRA_BENCH_MINIMAL));
    const QCommandLineOption signedInOption(
        QStringLiteral("signed-in-runs"), QStringLiteral("Counted starts that sign in on the sandbox (0: none)."),
        QStringLiteral("n"), QStringLiteral("5"));
    parser.addOptions({runsOption, timeoutOption, hostOption, minimalOption, signedInOption});
    parser.process(application);
    bool signedInValid = false;
    const int signedInRuns = parser.value(signedInOption).toInt(&signedInValid);
    if (!signedInValid || signedInRuns < 0 || signedInRuns > 1000) {
        std::fprintf(stderr, "--signed-in-runs takes 0 to 1000\n");
        return 2;
    }

    bool runsValid = false;
    bool timeoutValid = false;
    const int runs = parser.value(runsOption).toInt(&runsValid);
    const int timeoutSeconds = parser.value(timeoutOption).toInt(&timeoutValid);
    if (!runsValid || runs < 1 || runs > 1000 || !timeoutValid || timeoutSeconds < 1 || timeoutSeconds > 3600) {
        std::fprintf(stderr, "--runs takes 1 to 1000, --timeout 1 to 3600 seconds\n");
        return 2;
    }

    const QString host = checkedProgram(parser.value(hostOption), "host");
    const QString minimal = checkedProgram(parser.value(minimalOption), "minimal window program");
    if (host.isEmpty() || minimal.isEmpty())
        return 2;
    // The host loads data/app.so from beside itself.
    const QString app = QFileInfo(host).dir().filePath(QStringLiteral("data/app.so"));
    if (!QFileInfo(app).isFile()) {
        std::fprintf(stderr, "application library not found beside the host: %s\n", qPrintable(app));
        return 2;
    }

    Series hostFirst{"host", {}, {}, 0};
    Series hostWarm{"host, warm", {}, {}, 0};
    Series minimalFirst{"minimal Qt Quick", {}, {}, 0};
    Series minimalWarm{"minimal Qt Quick, warm", {}, {}, 0};
    std::printf("host:    %s\napp:     %s\nminimal: %s\n%d counted rounds, offscreen; a round is a first start on a"
                " fresh profile and a warm start on the same profile, of each program\n",
                qPrintable(host), qPrintable(app), qPrintable(minimal), runs);
    printLoad("before");
    std::printf("\n");

    const int timeoutMs = timeoutSeconds * 1000;
    for (int round = 0; round <= runs; ++round) {
        if (!runRound(hostFirst, hostWarm, host, timeoutMs, round)
            || !runRound(minimalFirst, minimalWarm, minimal, timeoutMs, round))
            return 1;
    }

    std::vector<const Series *> all = {&hostFirst, &hostWarm, &minimalFirst, &minimalWarm};
#if defined(ZIVRA_BENCH_SIGNED_IN)
    Series signedIn{"host, signed in", {}, {}, 0};
    if (signedInRuns > 0 && !runSignedIn(signedIn, signedInRuns, timeoutMs))
        return 1;
    if (signedInRuns > 0)
        all.push_back(&signedIn);
#endif

    printLoad("after");
    std::printf("\n%-24s %29s   %29s\n", "", "time to first frame (ms)", "peak memory (MiB)");
    std::printf("%-24s %9s %9s %9s   %9s %9s %9s\n", "", "median", "min", "max", "median", "min", "max");
    for (const Series *series : all)
        printRow(*series);
    printRatio("host / minimal", hostFirst, minimalFirst);
    printRatio("warm, host / minimal", hostWarm, minimalWarm);
#if defined(ZIVRA_BENCH_SIGNED_IN)
    if (signedInRuns > 0)
        printRatio("signed in / minimal", signedIn, minimalFirst, false);
#endif

    int badEnds = 0;
    for (const Series *series : all) {
        badEnds += series->badEnds;
        if (series->badEnds) {
            std::printf("\n%s: %d of %zu starts (warm-up included) did not end cleanly (see stderr)\n",
                        series->name, series->badEnds, series->peakMiB.size() + 1);
        }
    }
    return badEnds ? 1 : 0;
}
