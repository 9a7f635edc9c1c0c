// What the benchmarks that drive the application's window share: the
// sandbox's request log, a press that gives the time of its release, and
// the time of the first frame drawn once a condition holds.
#pragma once

#include <QElapsedTimer>
#include <QJsonArray>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace bench_window {

// With ZIVRA_BENCH_TRACE=1, prints "bench-timing <seconds since the epoch>
// <what>" (the sandbox's ZIVRA_SANDBOX_TIMING lines use the same clock).
void trace(const char *what);

// The sandbox's request log, read over its control port (the child's
// ZIVRA_E2E_PROBE_URL names it).
QJsonArray requestLog();

// The requests from the entry at `from` on, by path with numbers left out:
// "a, b x2".
std::string pathsOf(const QJsonArray &log, qsizetype from);

// Waits until the condition holds, then gives the time (ms of `clock`) of
// the next frame drawn.
qint64 frameOnceShown(const QElapsedTimer &clock, const std::function<bool()> &condition, const std::string &what);

// Presses the item as window_driver::click does and gives the time of the
// release, which delivers the click (synchronously) to the application.
qint64 pressAndTime(const QString &objectName, const QElapsedTimer &clock);

// Waits two seconds for late requests, then prints the line the parent
// reads: "BENCH <what> ms=<ms> requests=<n> late=<n> paths: <paths>".
void report(const std::string &what, qint64 ms, qsizetype before, qsizetype atFrame);

// One line `report` printed: what was timed, its time and its requests.
struct Reported
{
    std::string what;
    double ms = 0;
    int requests = 0;
    std::string paths;
};

// The lines `report` printed into a child's output, each echoed to the
// standard output as it is read.
std::vector<Reported> reportedLines(const QString &output);

double median(std::vector<double> values);

} // namespace bench_window
