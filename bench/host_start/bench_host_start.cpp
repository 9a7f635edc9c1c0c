// Time to first frame and peak memory of the host with the real data/app.so,
// against a minimal Qt Quick window measured in the same run (run by hand,
// not a test). Each start is a separate process, offscreen, on a fresh
// profile; the two programs take turns so that load on the machine falls on
// both alike, after one start of each that is not counted (it warms the
// disk cache).
//
//   bench_host_start [--runs N] [--timeout SECONDS] [--host PATH] [--minimal PATH]

#include "start_probe.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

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
    QString program;
    std::vector<double> firstFrameMs;
    std::vector<double> peakMiB;
    int badEnds = 0; // starts that drew but then failed to end cleanly
};

// One start. A start that draws counts even if it then ends badly (its time
// to first frame and its peak are real), but the end is reported and makes
// the whole run fail. One that never draws ends the benchmark: figures
// without it would flatter the program.
bool runOnce(Series &series, int timeoutMs, int round)
{
    const StartResult result = measureStart(series.program, timeoutMs);
    if (!result.drawn) {
        std::fprintf(stderr, "%s: %s\n", series.name, qPrintable(result.error));
        return false;
    }
    if (round > 0) {
        series.firstFrameMs.push_back(result.sample.firstFrameMs);
        series.peakMiB.push_back(result.sample.peakMiB);
        std::printf("run %3d  %-18s %9.1f ms %9.1f MiB\n", round, series.name, result.sample.firstFrameMs,
                    result.sample.peakMiB);
    } else {
        std::printf("warm-up  %-18s %9.1f ms %9.1f MiB  (not counted)\n", series.name,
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

void printRow(const char *name, const Summary &frame, const Summary &peak)
{
    std::printf("%-18s %9.1f %9.1f %9.1f   %9.1f %9.1f %9.1f\n", name, frame.median, frame.min, frame.max,
                peak.median, peak.min, peak.max);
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
    parser.addOptions({runsOption, timeoutOption, hostOption, minimalOption});
    parser.process(application);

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

    Series hostSeries{"host", host, {}, {}, 0};
    Series minimalSeries{"minimal Qt Quick", minimal, {}, {}, 0};
    std::printf("host:    %s\napp:     %s\nminimal: %s\n%d counted starts each, offscreen, fresh profile per start\n",
                qPrintable(host), qPrintable(app), qPrintable(minimal), runs);
    printLoad("before");
    std::printf("\n");

    const int timeoutMs = timeoutSeconds * 1000;
    for (int round = 0; round <= runs; ++round) {
        if (!runOnce(hostSeries, timeoutMs, round) || !runOnce(minimalSeries, timeoutMs, round))
            return 1;
    }

    printLoad("after");
    const Summary hostFrame = summarise(hostSeries.firstFrameMs);
    const Summary hostPeak = summarise(hostSeries.peakMiB);
    const Summary minimalFrame = summarise(minimalSeries.firstFrameMs);
    const Summary minimalPeak = summarise(minimalSeries.peakMiB);
    std::printf("\n%-18s %29s   %29s\n", "", "time to first frame (ms)", "peak memory (MiB)");
    std::printf("%-18s %9s %9s %9s   %9s %9s %9s\n", "", "median", "min", "max", "median", "min", "max");
    printRow(hostSeries.name, hostFrame, hostPeak);
    printRow(minimalSeries.name, minimalFrame, minimalPeak);
    std::printf("%-18s %8.2fx%23s%8.2fx  (of the medians)\n", "host / minimal",
                hostFrame.median / minimalFrame.median, "", hostPeak.median / minimalPeak.median);

    for (const Series *series : {&hostSeries, &minimalSeries}) {
        if (series->badEnds) {
            std::printf("\n%s: %d of %d starts (warm-up included) did not end cleanly after their first frame"
                        " (see stderr)\n",
                        series->name, series->badEnds, runs + 1);
        }
    }
    return hostSeries.badEnds || minimalSeries.badEnds ? 1 : 0;
}
