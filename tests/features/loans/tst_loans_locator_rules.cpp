// The locator's rules: the cascade's queries (and where it stops), the
// camera's fallbacks, the map types and the markers.
#include "locator_rules.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace zivra;
using namespace zivra::loans;

namespace {

// Text that is no JSON object parses to an empty object, so the rows write {} for an option that
// is not chosen, and a mistyped literal behaves the same way.
LocatorOption option(const QString &json)
{
    return LocatorOption::fromJson(QJsonDocument::fromJson(json.toUtf8()).object());
}

// The service is passed beside the JSON because the entry texts in these tests hold no service id.
// The kind compared in markerIcons() can therefore come only from this argument.
LocatorEntry entry(const QString &json, qint64 service)
{
    return readLocatorEntry(QJsonDocument::fromJson(json.toUtf8()).object(), service);
}

// "key=value" pairs in key order, or "-" for no query.
QString queryText(const std::optional<QJsonObject> &query)
{
    if (!query)
        return QStringLiteral("-");
    QStringList pairs;
    // toString() gives an empty text for a value that is no string, so an id sent as a number
    // would print as "service_id=" and miss the expected "service_id=4". The comparisons thus also
    // hold the ids to being texts.
    for (auto it = query->begin(); it != query->end(); ++it)
        pairs.append(it.key() + QLatin1Char('=') + it.value().toString());
    return pairs.join(QLatin1Char('&'));
}

} // namespace

// QTest pairs the slots by name: x_data() fills a table and x() runs once for each of its rows.
// Renaming one half alone breaks the pair, and QFETCH then finds no column.
class TestLoansLocatorRules : public QObject
{
    Q_OBJECT

private slots:
    void cascade_data();
    void cascade();
    void locationsQueryTexts();
    void camera_data();
    void camera();
    void mapTypes();
    void markers_data();
    void markers();
    void markerIcons_data();
    void markerIcons();
};

void TestLoansLocatorRules::cascade_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("cities");    // query, or "-" when the cascade stops
    QTest::addColumn<QString>("districts"); // likewise

    QTest::newRow("service and city") << R"({"id":4,"name":"ATM"})" << R"({"id":1,"name":"Sanaa"})"
                                      << "service_id=4" << "city_id=1&service_id=4";
    // The cities need only the service, so the first query still goes out; the districts need both
    // ids and stop here.
    QTest::newRow("no city") << R"({"id":4})" << R"({})" << "service_id=4" << "-";
    QTest::newRow("no service") << R"({})" << R"({"id":1})" << "-" << "-";
}

void TestLoansLocatorRules::cascade()
{
    QFETCH(QString, service);
    QFETCH(QString, city);
    QTEST(queryText(citiesQuery(option(service))), "cities");
    QTEST(queryText(districtsQuery(option(service), option(city))), "districts");
}

void TestLoansLocatorRules::locationsQueryTexts()
{
    // No district chosen: its id is sent as the empty text.
    const QJsonObject q = locationsQuery(option(R"({"id":1})"), LocatorOption{}, option(R"({"id":4})"));
    QCOMPARE(queryText(q), QStringLiteral("city_id=1&district_id=&service_id=4"));
    // queryText() prints null and the empty text alike, so the type is checked on its own.
    QVERIFY(q.value(QLatin1String("district_id")).isString());
    QCOMPARE(firstOption({}).id, std::optional<qint64>());
    // The first in list order wins, not the lowest id: 9 stands before 8. An empty list gives an
    // option without an id, which ends the cascade.
    QCOMPARE(firstOption({option(R"({"id":9})"), option(R"({"id":8})")}).id, std::optional<qint64>(9));
}

void TestLoansLocatorRules::camera_data()
{
    QTest::addColumn<QString>("district");
    QTest::addColumn<QString>("city");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("zoom");

    const QString city = R"({"id":1,"latitude":"15.35","longitude":"44.20","maps_zoom":"12"})";
    QTest::newRow("district's own") << R"({"id":5,"latitude":"15.30","longitude":"44.10","maps_zoom":"14"})" << city
                                    << true << 15.30 << 44.10 << 14.0;
    QTest::newRow("district without coordinate") << R"({"id":6})" << city << true << 15.35 << 44.20 << 12.0;
    // The fields fall back one by one: the longitude 44.5 is the district's, while the latitude
    // 15.35 and the zoom 12 come from the city.
    QTest::newRow("district with longitude only") << R"({"id":7,"longitude":"44.5"})" << city << true << 15.35 << 44.5 << 12.0;
    QTest::newRow("no zoom anywhere") << R"({"id":8,"latitude":"15.1","longitude":"44.1"})"
                                      << R"({"id":1,"latitude":"15.35","longitude":"44.20"})" << true << 15.1 << 44.1 << 16.0;
    // A zoom that cannot be read counts as absent. The city has none either, so the fixed 16 is
    // used.
    QTest::newRow("zoom as no number") << R"({"id":8,"latitude":"15.1","longitude":"44.1","maps_zoom":"far"})"
                                       << R"({"id":1})" << true << 15.1 << 44.1 << 16.0;
    // The city knows only its latitude, and half a coordinate gives no target. The zeros just fill
    // the columns: camera() returns before it compares them.
    QTest::newRow("nothing known") << R"({})" << R"({"id":1,"latitude":"15.35"})" << false << 0.0 << 0.0 << 0.0;
}

void TestLoansLocatorRules::camera()
{
    QFETCH(QString, district);
    QFETCH(QString, city);
    QFETCH(bool, moves);
    const std::optional<CameraTarget> t = cameraTargetFor(option(district), option(city));
    // Compared before the early return, so a target missing from a row that expects one fails here
    // instead of passing unchecked.
    QCOMPARE(t.has_value(), moves);
    if (!t)
        return;
    QTEST(t->latitude, "latitude");
    QTEST(t->longitude, "longitude");
    QTEST(t->zoom, "zoom");
}

void TestLoansLocatorRules::mapTypes()
{
    // Five presses from the start value come back to it, through "none".
    MapType t = MapType::Normal;
    QStringList seen;
    for (int i = 0; i < 5; ++i) {
        t = nextMapType(t);
        seen.append(mapTypeName(t));
    }
    // The whole list is compared, so the order of the types counts as well as their names. The
    // outer parentheses keep the commas of the braces from splitting the macro's arguments.
    QCOMPARE(seen, (QStringList{"satellite", "terrain", "hybrid", "none", "normal"}));
    QVERIFY(!mapTypeShowsGrid(MapType::None));
    QVERIFY(mapTypeShowsGrid(MapType::Normal));
}

void TestLoansLocatorRules::markers_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QString>("text");

    QTest::newRow("plain") << R"({"id":1,"name":"Hadda","latitude":"15.3","longitude":"44.1","address":"Hadda St.","phone1":"01-123"})"
                           << true << 15.3 << 44.1 << "Hadda St.,01-123";
    QTest::newRow("empty phone, mobile set") << R"({"id":2,"latitude":"15","longitude":"44","address":"A","phone1":"","mobile1":"777"})"
                                             << true << 15.0 << 44.0 << "A,777";
    QTest::newRow("latitude clamped") << R"({"id":3,"latitude":"95","longitude":"44"})" << true << 90.0 << 44.0 << "";
    QTest::newRow("south pole clamped") << R"({"id":3,"latitude":"-120","longitude":"44"})" << true << -90.0 << 44.0 << "";
    // Longitudes wrap by full turns, 190 - 360 = -170, where latitudes are cut off at 90 and -90.
    QTest::newRow("longitude wrapped east") << R"({"id":4,"latitude":"15","longitude":"190"})" << true << 15.0 << -170.0 << "";
    // -540 + 360 = -180: the western edge stays -180 and is not turned into 180.
    QTest::newRow("longitude wrapped west") << R"({"id":4,"latitude":"15","longitude":"-540"})" << true << 15.0 << -180.0 << "";
    QTest::newRow("no latitude") << R"({"id":5,"longitude":"44"})" << false << 0.0 << 0.0 << "";
    // A text that is no number counts like a missing coordinate, so there is no marker, rather
    // than one at 0.
    QTest::newRow("coordinate no number") << R"({"id":6,"latitude":"x","longitude":"44"})" << false << 0.0 << 0.0 << "";
}

void TestLoansLocatorRules::markers()
{
    QFETCH(QString, json);
    QFETCH(bool, marked);
    const std::optional<LocatorMarker> m = markerForLocation(entry(json, 3), locatorIconPath(3));
    QCOMPARE(m.has_value(), marked);
    if (!m)
        return;
    QTEST(m->latitude, "latitude");
    QTEST(m->longitude, "longitude");
    QTEST(m->text, "text");
    QCOMPARE(m->iconPath, QStringLiteral("assets/images/icons/bank.png"));
}

void TestLoansLocatorRules::markerIcons_data()
{
    QTest::addColumn<int>("service");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("icon");

    QTest::newRow("atm") << 4 << "ATM" << "assets/images/icons/atm.png";
    QTest::newRow("bank") << 3 << "BANK" << "assets/images/icons/bank.png";
    QTest::newRow("wu") << 2 << "WU" << "assets/images/icons/wu.png";
    // Service 1 has no kind and no icon path, and its entry still gets a marker.
    QTest::newRow("other: plain marker") << 1 << "" << "";
}

void TestLoansLocatorRules::markerIcons()
{
    QFETCH(int, service);
    const QList<LocatorEntry> entries{entry(R"({"id":1,"latitude":"15","longitude":"44"})", service),
                                      entry(R"({"id":2})", service)};
    const QList<LocatorMarker> markers = locatorMarkers(entries, service);
    QCOMPARE(markers.size(), 1); // the entry without a coordinate is listed, not marked
    // QCOMPARE leaves the function when it fails, so first() is not reached with an empty list.
    QTEST(markers.first().iconPath, "icon");
    QTEST(entries.first().location.type.value_or(QString()), "kind");
}

#include "zivra_test_main.h"
// The .moc include after this line brings in the meta-object code of the Q_OBJECT class, which is
// needed because the class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestLoansLocatorRules)
#include "tst_loans_locator_rules.moc"
