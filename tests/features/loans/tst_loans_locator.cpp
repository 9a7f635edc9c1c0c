// The locator controller on a fake server: the cascade from the first
// service, the queries it sends, where it stops, the camera, markers and
// a reply without its list.
#include "core_fakes.h"
#include "loans_fakes.h"
#include "locator_controller.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace zivra;
using namespace zivra::loans;
using zivra::fakes::FakePopups;

namespace {

// JSON that fails to parse, or isn't an object, becomes an empty object here, so a typo in a
// literal shows up as an option with missing fields and not as a parse error.
LocatorOption option(const char *json)
{
    return LocatorOption::fromJson(QJsonDocument::fromJson(json).object());
}

// The service id is passed beside the JSON because the entry literals don't carry it. The fixtures
// pass 4, the same id as in their query keys.
LocatorEntry entry(const char *json, qint64 service)
{
    return readLocatorEntry(QJsonDocument::fromJson(json).object(), service);
}

// ATMs and branches in Sanaa, with Hadda (coordinates) and Old city (none).
void fill(test::FakeLocatorServer &s)
{
    s.options[QStringLiteral("switch/location/services?")] = {option(R"({"id":4,"name":"ATM"})"), option(R"({"id":1,"name":"Agents"})")};
    s.options[QStringLiteral("switch/location/cities?service_id=4")] = {
        option(R"({"id":1,"name":"Sanaa","latitude":"15.36","longitude":"44.19","maps_zoom":"12"})")};
    // The key is present with an empty list: the service answers, but has no cities. That is a
    // different case from a missing key.
    s.options[QStringLiteral("switch/location/cities?service_id=1")] = {};
    s.options[QStringLiteral("switch/location/districts?city_id=1&service_id=4")] = {
        option(R"({"id":11,"name":"Hadda","latitude":"15.31","longitude":"44.19","maps_zoom":"15"})"),
        option(R"({"id":12,"name":"Old city"})")};
    // An empty district_id is the query for the whole city, before a district is picked. The
    // second entry lacks coordinates, so it can be listed but not marked.
    s.entries[QStringLiteral("city_id=1&district_id=&service_id=4")] = {
        entry(R"({"id":1,"name":"ATM Tahrir","latitude":"15.35","longitude":"44.20","address":"Tahrir","phone1":"01"})", 4),
        entry(R"({"id":2,"name":"ATM airport","address":"Airport"})", 4)};
    s.entries[QStringLiteral("city_id=1&district_id=12&service_id=4")] = {
        entry(R"({"id":3,"name":"ATM Bab","latitude":"15.352","longitude":"44.215"})", 4)};
}

// Runs the event loop until loading ends and returns false after 2 seconds, hence the QVERIFY
// around the calls. It returns true at once if nothing is loading, so call it only after the load
// has begun.
bool idle(LocatorController &c)
{
    return QTest::qWaitFor([&] { return !c.loading(); }, 2000);
}

} // namespace

// Each test builds its own fakes and controller, so no state passes between tests. The controller
// is declared after the fakes it is given and is therefore destroyed before them.
class TestLoansLocator : public QObject
{
    Q_OBJECT

private slots:
    void cascadeFromFirstService();
    void districtWithoutCoordinates();
    void serviceWithoutCities();
    void replyWithoutList();
    void mapTypes();
    void permissionCheckedOnce_data();
    void permissionCheckedOnce();
    void myLocationMovesTheCamera();
};

void TestLoansLocator::cascadeFromFirstService()
{
    test::FakeLocatorServer server;
    fill(server);
    FakePopups popups;
    test::FakeDevicePosition position;
    LocatorController c(server, popups, position);
    // Attached before start() so that it watches the model through the whole load; in QtTest mode
    // a broken model signal or index fails the test.
    QAbstractItemModelTester tester(c.locations(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(c.cameraLatitude(), kDefaultLatitude);
    c.start();
    QVERIFY(QTest::qWaitFor([&] { return c.pageState() == LocatorController::PageState::Success; }, 2000));
    QVERIFY(idle(c));
    // Order and content both count: each query carries the first id of the reply before it,
    // service 4 and then city 1. Districts are fetched but none is chosen, so district_id stays
    // empty.
    QCOMPARE(server.asked, (QStringList{"switch/location/services?", "switch/location/cities?service_id=4",
                                        "switch/location/districts?city_id=1&service_id=4",
                                        "locations?city_id=1&district_id=&service_id=4"}));
    QCOMPARE(c.serviceIndex(), 0);
    QCOMPARE(c.cityIndex(), 0);
    QCOMPARE(c.districtIndex(), -1);
    QCOMPARE(c.districtNames(), (QStringList{"Hadda", "Old city"}));
    // Listed: both; marked: the one with coordinates, with the ATM picture.
    QCOMPARE(c.locations()->rowCount(), 2);
    QCOMPARE(c.locations()->markerCount(), 1);
    const QModelIndex first = c.locations()->index(0);
    // Row 0 is "ATM Tahrir". Its address and phone1 are joined by a line break for the subtitle
    // and by a comma for the snippet.
    QCOMPARE(first.data(LocatorEntryListModel::IconRole).toString(), QStringLiteral("assets/images/icons/atm.png"));
    QCOMPARE(first.data(LocatorEntryListModel::SubtitleRole).toString(), QStringLiteral("Tahrir\n01"));
    QCOMPARE(first.data(LocatorEntryListModel::SnippetRole).toString(), QStringLiteral("Tahrir,01"));
    // No district: the city's camera.
    QCOMPARE(c.cameraLatitude(), 15.36);
    QCOMPARE(c.cameraZoom(), 12.0);
    QVERIFY(popups.calls.isEmpty());
}

void TestLoansLocator::districtWithoutCoordinates()
{
    test::FakeLocatorServer server;
    fill(server);
    FakePopups popups;
    test::FakeDevicePosition position;
    LocatorController c(server, popups, position);
    c.start();
    QVERIFY(QTest::qWaitFor([&] { return c.pageState() == LocatorController::PageState::Success; }, 2000));
    QVERIFY(idle(c));
    c.selectDistrict(1);
    // Loading must be set within selectDistrict() itself; otherwise idle() would return at once
    // and the checks below would see the old list.
    QVERIFY(c.loading());
    QVERIFY(idle(c));
    QCOMPARE(server.asked.last(), QStringLiteral("locations?city_id=1&district_id=12&service_id=4"));
    QCOMPARE(c.locations()->rowCount(), 1);
    QCOMPARE(c.cameraLatitude(), 15.36); // the city's, the district has none
    QCOMPARE(c.cameraZoom(), 12.0);
}

void TestLoansLocator::serviceWithoutCities()
{
    test::FakeLocatorServer server;
    fill(server);
    FakePopups popups;
    test::FakeDevicePosition position;
    LocatorController c(server, popups, position);
    c.start();
    QVERIFY(QTest::qWaitFor([&] { return c.pageState() == LocatorController::PageState::Success; }, 2000));
    QVERIFY(idle(c));
    // Counted after the first cascade has settled, so the one extra query below can only be the
    // city request for service 1.
    const int asked = int(server.asked.size());
    c.selectService(1);
    QVERIFY(idle(c));
    // No city to send: the cascade stops, nothing more is asked.
    QCOMPARE(server.asked.size(), asked + 1);
    QCOMPARE(c.cityNames(), QStringList{});
    QCOMPARE(c.locations()->rowCount(), 0);
}

void TestLoansLocator::replyWithoutList()
{
    test::FakeLocatorServer server;
    fill(server);
    FakePopups popups;
    test::FakeDevicePosition position;
    LocatorController c(server, popups, position);
    c.start();
    QVERIFY(QTest::qWaitFor([&] { return c.pageState() == LocatorController::PageState::Success; }, 2000));
    QVERIFY(idle(c));
    server.entries.remove(QStringLiteral("city_id=1&district_id=11&service_id=4"));
    // Index 0 is Hadda, id 11, whose query has no key in the fake's entries.
    c.selectDistrict(0);
    QVERIFY(idle(c));
    // The loading ends, the list shown stays, and the customer is told.
    QCOMPARE(c.locations()->rowCount(), 2);
    // Comparing the whole list also proves that the message came just once.
    QCOMPARE(popups.calls, QStringList{"error:Locations are not available right now"});
    // Nothing loaded at start: the loading view stays for "Try again".
    test::FakeLocatorServer down;
    // This controller shares popups with the first one, so the popup calls have to be compared
    // before it starts.
    LocatorController fresh(down, popups, position);
    fresh.start();
    QVERIFY(idle(fresh));
    QCOMPARE(fresh.pageState(), LocatorController::PageState::Loading);
    // The same controller is started again once the server has data, which shows that start() can
    // be repeated after a failed load.
    fill(down);
    fresh.start();
    QVERIFY(QTest::qWaitFor([&] { return fresh.pageState() == LocatorController::PageState::Success; }, 2000));
}

void TestLoansLocator::mapTypes()
{
    test::FakeLocatorServer server;
    FakePopups popups;
    test::FakeDevicePosition position;
    LocatorController c(server, popups, position);
    QCOMPARE(c.mapType(), QStringLiteral("normal"));
    QStringList seen;
    // Five steps visit the four other types and wrap round to "normal". The grid is off for "none"
    // alone.
    for (int i = 0; i < 5; ++i) {
        c.cycleMapType();
        seen.append(c.mapType() + (c.showsGrid() ? QString() : QStringLiteral("(no grid)")));
    }
    QCOMPARE(seen, (QStringList{"satellite", "terrain", "hybrid", "none(no grid)", "normal"}));
}

// Answers are used in order: the first for the check, the second for the request. With "denied,
// denied" the check fails, one request is made, and its refusal brings one alert.
void TestLoansLocator::permissionCheckedOnce_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("alerts");
    QTest::newRow("granted") << QStringList{"whileInUse"} << 0 << 0;
    QTest::newRow("denied, then granted") << QStringList{"denied", "whileInUse"} << 1 << 0;
    QTest::newRow("denied twice") << QStringList{"denied", "denied"} << 1 << 1;
    // No position source: neither a request nor an alert.
    QTest::newRow("permanently unavailable") << QStringList{"deniedForever"} << 0 << 0;
}

void TestLoansLocator::permissionCheckedOnce()
{
    QFETCH(QStringList, answers);
    QFETCH(int, requests);
    QFETCH(int, alerts);
    test::FakeLocatorServer server;
    fill(server);
    FakePopups popups;
    test::FakeDevicePosition position;
    for (const QString &a : answers)
        position.permissions.push_back(a);
    LocatorController c(server, popups, position);
    c.start();
    QVERIFY(QTest::qWaitFor([&] { return c.pageState() == LocatorController::PageState::Success && idle(c); }, 2000));
    // The check may come after the lists have loaded, so it is polled for.
    QTRY_COMPARE(position.checks, 1);
    QCOMPARE(position.requests, requests);
    QCOMPARE(popups.errors().size(), alerts);
    // The guard is needed because first() must not be called on an empty list.
    if (alerts) {
        QCOMPARE(popups.errors().first(), QStringLiteral("يرجى منح صلاحيات الوصول الى الموقع"));
        QCOMPARE(popups.alerts.first().options.confirmText, QStringLiteral("منح الصلاحيات"));
    }
    // A later reload does not ask again.
    c.selectCity(0);
    QVERIFY(QTest::qWaitFor([&] { return idle(c); }, 2000));
    // An unchanged count can't be waited for, so this gives a late second check time to show up.
    QTest::qWait(20);
    QCOMPARE(position.checks, 1);
}

void TestLoansLocator::myLocationMovesTheCamera()
{
    test::FakeLocatorServer server;
    fill(server);
    FakePopups popups;
    test::FakeDevicePosition position;
    LocatorController c(server, popups, position);
    // No position: the map stays where it is.
    c.moveToCurrentLocation();
    // The position is asked for asynchronously; waiting for the request to be counted keeps the
    // next checks from passing too early.
    QTRY_COMPARE(position.positions, 1);
    QVERIFY(c.devicePosition().isNull());
    QCOMPARE(c.cameraLatitude(), kDefaultLatitude);
    position.point = DevicePosition::Point{12.8, 45.03};
    // Created after the first call, so the count covers the second move alone.
    QSignalSpy moved(&c, &LocatorController::cameraMoved);
    c.moveToCurrentLocation();
    QTRY_COMPARE(moved.count(), 1);
    QCOMPARE(c.cameraLatitude(), 12.8);
    QCOMPARE(c.cameraLongitude(), 45.03);
    // The zoom is 16 here though start() was never called, so it doesn't come from a city or
    // district.
    QCOMPARE(c.cameraZoom(), 16.0);
    QCOMPARE(c.devicePosition().toMap().value("latitude").toDouble(), 12.8);
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestLoansLocator)
#include "tst_loans_locator.moc"
