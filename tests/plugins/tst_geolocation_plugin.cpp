// The geolocation plug-in over its channel, as the application calls it:
// without a position source location is permanently unavailable; with one
// the permission is given and the fix comes back, a failed or impossible
// fix as none.
#include "engine/messenger_pair.h"

#include "geolocation_channel.h"
#include "geolocation_client.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTest>

using namespace engine;

namespace {

// Delivers each message on a later turn of the event loop, which QCoro::waitFor() keeps running
// while a test waits.
PostTask eventLoopPoster()
{
    return [](std::function<void()> task) {
        QMetaObject::invokeMethod(qApp, std::move(task), Qt::QueuedConnection);
    };
}

// Answers on the next turn of the event loop, as a real source does.
class FixedSource final : public plugins::PositionSource
{
public:
    explicit FixedSource(std::optional<plugins::DevicePoint> point) : m_point(point) {}
    void requestPosition(plugins::PositionAnswer answer) override
    {
        // The point is copied into a local so that the queued lambda holds nothing of this object;
        // the source may be gone by the time the answer is delivered.
        const std::optional<plugins::DevicePoint> point = m_point;
        QMetaObject::invokeMethod(qApp, [answer, point] { answer(point); }, Qt::QueuedConnection);
    }

private:
    std::optional<plugins::DevicePoint> m_point;
};

} // namespace

class TestGeolocationPlugin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutSource()
    {
        MessengerPair pair(eventLoopPoster());
        // The factory returns a null pointer, which is how the host says that there is no position
        // source. Asking for permission then changes nothing: both calls give deniedForever.
        plugins::registerGeolocation(pair.hostEnd(), [] { return std::unique_ptr<plugins::PositionSource>(); });
        plugins::GeolocationClient client(pair.appEnd());
        QCOMPARE(QCoro::waitFor(client.checkPermission()), QStringLiteral("deniedForever"));
        QCOMPARE(QCoro::waitFor(client.requestPermission()), QStringLiteral("deniedForever"));
        QVERIFY(!QCoro::waitFor(client.currentPosition()).has_value());
    }

    // The read column says whether the client should get a point. Latitude runs from -90 to 90 and
    // longitude from -180 to 180, so 95.0 and 200.0 are each just one impossible coordinate beside
    // a valid one.
    void fix_data()
    {
        QTest::addColumn<bool>("gives");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<bool>("read");
        QTest::newRow("a fix") << true << 15.35 << 44.2 << true;
        QTest::newRow("no fix") << false << 0.0 << 0.0 << false;
        QTest::newRow("beyond the pole") << true << 95.0 << 44.2 << false;
        QTest::newRow("beyond the date line") << true << 15.35 << 200.0 << false;
    }

    void fix()
    {
        QFETCH(bool, gives);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(bool, read);
        MessengerPair pair(eventLoopPoster());
        std::optional<plugins::DevicePoint> point;
        // Left empty otherwise, so that the source answers, but with no point.
        if (gives)
            point = plugins::DevicePoint{latitude, longitude};
        // Captures the point by value, so each source the factory makes gets its own copy.
        plugins::registerGeolocation(pair.hostEnd(), [point] { return std::make_unique<FixedSource>(point); });
        plugins::GeolocationClient client(pair.appEnd());
        // Permission depends on there being a source, not on its fix, so this holds for the
        // failing rows too.
        QCOMPARE(QCoro::waitFor(client.checkPermission()), QStringLiteral("whileInUse"));
        const std::optional<plugins::GeolocationClient::Point> got = QCoro::waitFor(client.currentPosition());
        QCOMPARE(got.has_value(), read);
        if (read) {
            QCOMPARE(got->latitude, latitude);
            QCOMPARE(got->longitude, longitude);
        }
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestGeolocationPlugin)
#include "tst_geolocation_plugin.moc"
