// The gold readers: chart points by period (dates, the average's sign),
// the chart series, the configuration's southern copy and the home payload.

#include "gold_charts.h"
#include "gold_config.h"
#include "model_test_helpers.h"

#include <QTest>

using namespace zivra;
using zivra::test::obj;

// QTest keeps column values as meta-types, so the optional period has to be declared here before
// addColumn and QFETCH can carry it. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<zivra::GoldChartPeriod>)

class TestGoldCharts : public QObject {
    Q_OBJECT

private slots:
    void pointDates_data();
    void pointDates();
    void averageSign_data();
    void averageSign();
    void chartSeries();
    void periodNames();
    void configTypes();
    void configTerm();
    void dashboardQuotes_data();
    void dashboardQuotes();
    void dashboardLists();
    void changesInTheServersOrder();
};

// Each row pairs a period and a raw date text with what the reader should make of them. The last
// column separates two outcomes that are easy to mix up: the whole point is refused, or the point
// is kept without a date.
void TestGoldCharts::pointDates_data()
{
    QTest::addColumn<std::optional<GoldChartPeriod>>("period");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("read"); // "yyyy-MM-dd HH:mm", "<none>" when the point is dropped, "" for no date

    using P = std::optional<GoldChartPeriod>;
    QTest::newRow("hourly") << P(GoldChartPeriod::hourly) << "2026-12-15 14" << "2026-12-15 14:00";
    QTest::newRow("daily") << P(GoldChartPeriod::daily) << "2026-12-15" << "2026-12-15 00:00";
    // A weekly date holds both ends of the week, and the text before the blank, 2026-12-14,
    // becomes the point's date.
    QTest::newRow("weekly: up to the first blank") << P(GoldChartPeriod::weekly) << "2026-12-14 2026-12-20" << "2026-12-14 00:00";
    // Parts the text lacks fall back to the first: "2026-11" becomes 1 November at midnight, and
    // "2025" below becomes 1 January.
    QTest::newRow("monthly") << P(GoldChartPeriod::monthly) << "2026-11" << "2026-11-01 00:00";
    QTest::newRow("yearly") << P(GoldChartPeriod::yearly) << "2025" << "2025-01-01 00:00";
    // The text must fit the period's own format. An hourly point needs the hour, so a plain day is
    // refused instead of being read as midnight.
    QTest::newRow("daily text for hourly: dropped") << P(GoldChartPeriod::hourly) << "2026-12-15" << "<none>";
    QTest::newRow("period without a date: dropped") << P(GoldChartPeriod::daily) << "" << "<none>";
    QTest::newRow("no period: server date") << P() << "2026-12-15 09:30:00" << "2026-12-15 09:30";
    // Only a given period makes the date compulsory. The same input with the daily period, two
    // rows up, loses the point.
    QTest::newRow("no period, no date") << P() << "" << "";
}

void TestGoldCharts::pointDates()
{
    QFETCH(std::optional<GoldChartPeriod>, period);
    QFETCH(QString, date);
    QFETCH(QString, read);
    // The identifier is sent as text on purpose; the index compared below must still come out as
    // the number 3.
    QJsonObject o{{"identifier", "3"}, {"buy", "10"}};
    // An empty date column means the key is absent from the object, not present with an empty
    // text.
    if (!date.isEmpty())
        o.insert("date", date);
    const std::optional<GoldPricePoint> p = GoldPricePoint::fromJson(o, period);
    if (read == QLatin1String("<none>")) {
        QVERIFY(!p);
        return;
    }
    // QVERIFY returns from the test on failure, so the lines below never dereference an empty
    // optional.
    QVERIFY(p);
    QCOMPARE(p->index, 3.0);
    QCOMPARE(p->date ? p->date->toString("yyyy-MM-dd HH:mm") : QString(), read);
}

// The average is half the sum of both sides, (10 + 20) / 2 = 15, and the "sell" type turns it
// negative. The sign therefore carries the side, and code that needs the size of the average has
// to drop it.
void TestGoldCharts::averageSign_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<double>("avg");

    QTest::newRow("sell side: below zero") << R"({"identifier":1,"buy":10,"sell":20,"type":"sell"})" << -15.0;
    QTest::newRow("buy side") << R"({"identifier":1,"buy":10,"sell":20,"type":"buy"})" << 15.0;
    QTest::newRow("untyped price point stays positive") << R"({"identifier":1,"buy":10,"sell":20})" << 15.0;
    // A missing side counts as zero and still takes part in the division: (41000 + 0) / 2 = 20500.
    QTest::newRow("numbers as text, one side missing") << R"({"identifier":"1","buy":"41000"})" << 20500.0;
}

void TestGoldCharts::averageSign()
{
    QFETCH(QString, json);
    QFETCH(double, avg);
    // No period is passed, so these rows can do without a date and still give a point.
    const auto p = GoldPricePoint::fromJson(obj(json));
    QVERIFY(p);
    QCOMPARE(p->avg, avg);
}

void TestGoldCharts::chartSeries()
{
    // The period argument governs the top-level lists, while the lists under "changes" are keyed
    // by period name. Of the three prices only the first survives: the second has no identifier
    // and the third has a date that cannot be read.
    const GoldChartData d = GoldChartData::fromJson(obj(R"({
        "prices":[{"identifier":0,"date":"2026-12-14 2026-12-20","buy":1},{"date":"2026-12-21","buy":2},{"identifier":2,"date":"bad"}],
        "scores":[{"identifier":0,"date":"2026-12-01","amount":"5","type":"sell"}],
        "changes":{"daily":[{"identifier":0,"date":"2026-12-15","buy":3}],"fortnightly":[{"identifier":0}],
                   "yearly":[{"identifier":0,"date":"2026-12-15"}]}})"), GoldChartPeriod::weekly);
    // A point without "identifier" or without a date of the period is dropped.
    QCOMPARE(d.prices->size(), 1);
    QCOMPARE(d.prices->first().date->date(), QDate(2026, 12, 14));
    QCOMPARE(d.scores->size(), 1);
    QCOMPARE(d.scores->first().date->date(), QDate(2026, 12, 1));
    // A key that names no period is left out; each list reads with its own period.
    QCOMPARE(d.changes->keys(), QStringList({"daily", "yearly"}));
    QCOMPARE(d.changes->value("daily").size(), 1);
    // The yearly list keeps its key but ends up empty, because "2026-12-15" is not a bare year and
    // its only point is dropped.
    QCOMPARE(d.changes->value("yearly").size(), 0);

    // Missing keys leave the lists unset, which callers can tell apart from a list that arrived
    // empty.
    const GoldChartData none = GoldChartData::fromJson(obj("{}"));
    QVERIFY(!none.prices && !none.scores && !none.changes);
}

void TestGoldCharts::periodNames()
{
    // Name and period must convert both ways without loss, since the keys under "changes" are
    // matched by these names.
    for (GoldChartPeriod p : {GoldChartPeriod::hourly, GoldChartPeriod::daily, GoldChartPeriod::weekly,
                              GoldChartPeriod::monthly, GoldChartPeriod::yearly})
        QCOMPARE(goldChartPeriodNamed(goldChartPeriodName(p)), std::optional<GoldChartPeriod>(p));
    QCOMPARE(goldChartPeriodName(GoldChartPeriod::weekly), QString("weekly"));
    // Names match by exact case.
    QVERIFY(!goldChartPeriodNamed("Weekly"));
}

void TestGoldCharts::configTypes()
{
    // One reply yields two lists of gold types: the plain one, and a southern copy in which
    // "messageSouth" takes the place of "message" where it is given. The first type has no
    // services and the second brings its own, so both ways of filling them are covered.
    const GoldConfig c = GoldConfig::fromJson(obj(R"({
        "services":[{"id":"buy","url":"/app/transfer/gold/buy","message":{"en":"North"},"messageSouth":{"en":"South"}}],
        "goldTypes":[{"id":"21G","name":{"en":"21 karat"}},
                     {"id":"24G","services":[{"id":"sell","message":{"en":"Closed"},"messageSouth":null}]}],
        "featuresTitle":{"ar":"ميزات","en":"Features"}})"));
    QCOMPARE(c.goldTypes->size(), 2);
    // A type without services of its own gets the top-level ones.
    QCOMPARE(c.goldTypes->at(0).services->first().id, QString("buy"));
    QCOMPARE(c.goldTypes->at(0).services->first().message->value("en"), QString("North"));
    QCOMPARE(c.southGoldTypes->at(0).services->first().message->value("en"), QString("South"));
    // A null "messageSouth" keeps the message.
    QCOMPARE(c.southGoldTypes->at(1).services->first().message->value("en"), QString("Closed"));
    // A type's own services replace the top-level ones; merging them would give two here.
    QCOMPARE(c.goldTypes->at(1).services->size(), 1);
    QCOMPARE(c.featuresTitleIn("ar"), QString("ميزات"));
    // A language without a title falls back to the English one.
    QCOMPARE(c.featuresTitleIn("fr"), QString("Features"));

    // A failed configuration holds no lists at all.
    const GoldConfig failed = GoldConfig::fromJson(obj(R"({"status":-1,"messages":["No internet connection"]})"));
    QVERIFY(!failed.goldTypes && !failed.southGoldTypes && !failed.features);
    QCOMPARE(failed.featuresTitleIn("en"), QString());
}

void TestGoldCharts::configTerm()
{
    const GoldConfig c = GoldConfig::fromJson(obj(R"({"term":"Fees &amp; rules &lt;b&gt;"})"));
    // The term arrives with HTML entities and is decoded while reading, so "&lt;b&gt;" becomes the
    // plain characters <b>.
    QCOMPARE(*c.term, QString("Fees & rules <b>"));
}

void TestGoldCharts::dashboardQuotes_data()
{
    QTest::addColumn<QString>("rates");
    QTest::addColumn<QString>("sellName");
    QTest::addColumn<QString>("buyName");

    // Position alone decides the role: "s" becomes the sell quote, "b" the buy quote, and the
    // middle rate "m" is used for neither.
    QTest::newRow("two: first sells, last buys") << R"([{"name":"s"},{"name":"m"},{"name":"b"}])" << "s" << "b";
    QTest::newRow("one serves both") << R"([{"name":"one"}])" << "one" << "one";
    QTest::newRow("empty: none") << "[]" << "" << "";
}

void TestGoldCharts::dashboardQuotes()
{
    QFETCH(QString, rates);
    QFETCH(QString, sellName);
    QFETCH(QString, buyName);
    // The rates are pasted into the reply as raw JSON, so each row must hold a valid array.
    const GoldDashboard d = GoldDashboard::fromJson(obj(QString(R"({"exchangeRates":%1})").arg(rates)), "24G", std::nullopt);
    QCOMPARE(d.sellQuote ? d.sellQuote->name.value_or(QString()) : QString(), sellName);
    QCOMPARE(d.buyQuote ? d.buyQuote->name.value_or(QString()) : QString(), buyName);
    // The name comparisons above have already failed if just one of the two quotes is set, so
    // testing the sell quote is enough before using both.
    if (d.sellQuote) {
        // Each quote is for one unit of the gold.
        QCOMPARE(d.sellQuote->amount->currency, QString("24G"));
        QCOMPARE(*d.buyQuote->amount->amount, 1.0);
    }
}

void TestGoldCharts::dashboardLists()
{
    // The monthly period has to reach the nested charts: "2026-12" is not a full day, and its
    // price would be lost under the daily format. The wallet's status comes as the text "1" and is
    // read as a number.
    const GoldDashboard d = GoldDashboard::fromJson(obj(R"({
        "items":[{"id":"1"}],"news":[{"id":"n1"}],
        "charts":{"prices":[{"identifier":0,"date":"2026-12","buy":1}]},
        "virtualWallets":[{"id":4,"name":"Hajj","amount":{"amount":3,"currency":"21G"},"status":"1"}]})"),
                                                    "21G", GoldChartPeriod::monthly);
    QCOMPARE(d.items->size(), 1);
    QCOMPARE(d.news->first().id, QString("n1"));
    QCOMPARE(d.charts->prices->size(), 1);
    QCOMPARE(d.wallets->first().name, std::optional<QString>("Hajj"));
    QCOMPARE(d.wallets->first().status, std::optional<qint64>(1));
    QVERIFY(!d.wallets->first().goal);
    QVERIFY(!d.sellQuote);

    const GoldDashboard empty = GoldDashboard::fromJson(obj("{}"), "21G", std::nullopt);
    QVERIFY(!empty.items && !empty.charts && !empty.news && !empty.wallets);
}

// The closing prices' periods in the order a reply writes them.
void TestGoldCharts::changesInTheServersOrder()
{
    // QJsonObject sorts its keys, so a parsed reply would list "daily" before "weekly". The order
    // is therefore taken from the reply's text.
    const QString reply = R"({"status": {}, "charts": {"prices": [], "changes": {"weekly": [], "daily": [{"identifier": 0}], "yearly": []}}})";
    QCOMPARE(goldChangesOrder(reply), (QStringList{"weekly", "daily", "yearly"}));
    QVERIFY(goldChangesOrder(R"({"charts": {}})").isEmpty());
    // Text that is not JSON gives an empty order, the same as a reply without changes.
    QVERIFY(goldChangesOrder("not json").isEmpty());
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestGoldCharts)
#include "tst_gold_charts.moc"
