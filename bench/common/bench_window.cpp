#include "bench_window.h"

#include "window_driver.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <iostream>
#include <map>

using namespace window_driver;

namespace bench_window {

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

qint64 frameOnceShown(const QElapsedTimer &clock, const std::function<bool()> &condition, const std::string &what)
{
    QQuickWindow *window = engineWindow();
    waitUntil(condition, what, 60000);
    qint64 drawn = -1;
    const auto frame = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (drawn < 0)
            drawn = clock.elapsed();
    }, Qt::DirectConnection);
    window->update();
    waitUntil([&] { return drawn >= 0; }, "the frame", 5000);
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
    QTest::mouseRelease(engineWindow(), Qt::LeftButton, Qt::NoModifier, centre);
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
