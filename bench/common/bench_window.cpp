#include "bench_window.h"

#include "window_driver.h"

#include <QDateTime>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <iostream>
#include <map>

using namespace window_driver;

namespace bench_window {

void trace(const char *what)
{
    static const bool on = qEnvironmentVariable("ZIVRA_BENCH_TRACE") == QLatin1String("1");
    if (on)
        std::cout << "bench-timing " << QString::number(QDateTime::currentMSecsSinceEpoch() / 1000.0, 'f', 3).toStdString()
                  << " " << what << std::endl;
}

QJsonArray requestLog()
{
    QUrl url(qEnvironmentVariable("ZIVRA_E2E_PROBE_URL"));
    url.setPath(QStringLiteral("/control/stats"));
    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(QNetworkRequest(url));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonArray log = QJsonDocument::fromJson(reply->readAll()).object().value("requests").toArray();
    reply->deleteLater();
    return log;
}

std::string pathsOf(const QJsonArray &log, qsizetype from)
{
    std::map<std::string, int> counts;
    static const QRegularExpression digits(QStringLiteral("[0-9A-Z]{8,}"));
    for (qsizetype i = from; i < log.size(); ++i) {
        QString path = log.at(i).toObject().value("path").toString();
        counts[path.replace(digits, QStringLiteral("{n}")).toStdString()] += 1;
    }
    std::string text;
    for (const auto &[path, count] : counts)
        text += (text.empty() ? "" : ", ") + path + (count > 1 ? " x" + std::to_string(count) : "");
    return text;
}

namespace {

// Waits as the application's own event loop would: QTest's waits sleep
// 10 ms between passes over the events, and every posted hop of a chain
// (a channel's call and its reply, a coroutine resumed) then waits for the
// next pass. Here the loop runs freely; the condition (a walk over the
// window's items) is looked at after the frames the window draws, since
// content shows only with a frame, and every 50 ms besides. With
// ZIVRA_BENCH_TRACE=1 it prints how often it looked and what that cost.
// ZIVRA_BENCH_QTEST_WAIT=1 waits as the figures before 17 December did.
void runUntil(const std::function<bool()> &condition, const std::string &what, int timeoutMs)
{
    static const bool sleeping = qEnvironmentVariable("ZIVRA_BENCH_QTEST_WAIT") == QLatin1String("1");
    if (sleeping) {
        waitUntil(condition, what, timeoutMs);
        return;
    }
    if (condition())
        return;
    QEventLoop loop;
    int looks = 0;
    QElapsedTimer looking;
    qint64 lookingNs = 0;
    QElapsedTimer sinceLook;
    sinceLook.start();
    const auto look = [&] {
        sinceLook.restart();
        ++looks;
        looking.start();
        const bool held = condition();
        lookingNs += looking.nsecsElapsed();
        if (held)
            loop.quit();
    };
    // A page that animates draws a frame every few milliseconds: one look
    // per 16 ms of them at most, so that the walks do not take the
    // application's time.
    const auto frames = QObject::connect(engineWindow(), &QQuickWindow::frameSwapped, &loop, [&] {
        if (sinceLook.elapsed() >= 16)
            look();
    }, Qt::QueuedConnection);
    QTimer every;
    every.setInterval(50);
    QObject::connect(&every, &QTimer::timeout, &loop, look);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    every.start();
    deadline.start(timeoutMs);
    loop.exec();
    QObject::disconnect(frames);
    const std::string spent = what + ": " + std::to_string(looks) + " looks, " + std::to_string(lookingNs / 1000000) + " ms";
    trace(spent.c_str());
    require(condition(), "timed out waiting for " + what + " (route \"" + currentRoute().toStdString() + "\")");
}

} // namespace

qint64 frameOnceShown(const QElapsedTimer &clock, const std::function<bool()> &condition, const std::string &what)
{
    QQuickWindow *window = engineWindow();
    runUntil(condition, what, 60000);
    trace("shown");
    qint64 drawn = -1;
    const auto frame = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (drawn < 0)
            drawn = clock.elapsed();
    }, Qt::DirectConnection);
    window->update();
    runUntil([&] { return drawn >= 0; }, "the frame", 5000);
    trace("frame");
    QObject::disconnect(frame);
    return drawn;
}

qint64 pressAndTime(const QString &objectName, const QElapsedTimer &clock)
{
    QQuickItem *item = waitFor(objectName);
    settle(item);
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mousePress(engineWindow(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::qWait(120);
    const qint64 released = clock.elapsed();
    trace("release");
    QTest::mouseRelease(engineWindow(), Qt::LeftButton, Qt::NoModifier, centre);
    trace("released");
    return released;
}

void report(const std::string &what, qint64 ms, qsizetype before, qsizetype atFrame)
{
    QTest::qWait(2000);
    const QJsonArray log = requestLog();
    std::cout << "BENCH " << what << " ms=" << ms << " requests=" << (atFrame - before)
              << " late=" << (log.size() - atFrame) << " paths: " << pathsOf(log, before) << std::endl;
}

std::vector<Reported> reportedLines(const QString &output)
{
    static const QRegularExpression line(
        QStringLiteral("BENCH (\\S+) ms=(\\d+) requests=(\\d+) late=(\\d+) paths: (.*)"));
    std::vector<Reported> lines;
    for (const QString &text : output.split(QLatin1Char('\n'))) {
        static const bool tracing = qEnvironmentVariable("ZIVRA_BENCH_TRACE") == QLatin1String("1");
        if (tracing && !line.match(text).hasMatch())
            std::cout << text.toStdString() << std::endl;
        const QRegularExpressionMatch m = line.match(text);
        if (!m.hasMatch())
            continue;
        std::cout << text.toStdString() << std::endl;
        lines.push_back({m.captured(1).toStdString(), m.captured(2).toDouble(), m.captured(3).toInt(),
                         m.captured(5).toStdString()});
    }
    return lines;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace bench_window
