// What the gold charts draw: the price chart's ranges, series, labels and
// tooltips in both languages, the score totals, series and plot, the score
// chart's ranges, grid, labels and tooltips, and the chart model built on them.

#include "gold_chart_model.h"
#include "gold_chart_rules.h"

#include <QJsonObject>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

using namespace zivra;
using namespace zivra::gold;

// Lets QTest carry a GoldChartRange in a QVariant, which scoreRange_data() needs for its "range"
// column and QFETCH needs to read it back. It has to stand at global scope and before the first
// use as a column type; the using directives above let the short name resolve there.
Q_DECLARE_METATYPE(GoldChartRange)

namespace {

// Builds a point through the JSON parser, so a side, type or amount left out here is an absent key
// and not a zero or an empty string. The parser also works out avg, which the tests rely on:
// point(5, 7) has avg 6. Only the date is set directly, after parsing, so the tests need no date
// text.
GoldPricePoint point(std::optional<double> buy, std::optional<double> sell, std::optional<QString> type = std::nullopt,
                     std::optional<double> amount = std::nullopt, std::optional<QDateTime> date = std::nullopt)
{
    QJsonObject obj{{"identifier", 0}};
    if (buy)
        obj.insert("buy", *buy);
    if (sell)
        obj.insert("sell", *sell);
    if (type)
        obj.insert("type", *type);
    if (amount)
        obj.insert("amount", *amount);
    // Dereferenced without a check, so the object must stay parseable; "identifier" is put in for
    // every point for that reason, whatever the arguments are.
    GoldPricePoint p = *GoldPricePoint::fromJson(obj);
    p.date = date;
    return p;
}

// A Wednesday at three in the afternoon. The expected labels in the tables ("3 PM", "Wednesday",
// "Dec 16", "2026") follow from it, so a change here means changing those rows too.
const QDateTime kDay(QDate(2026, 12, 16), QTime(15, 0));

// Arabic words with Latin digits: the client writes every number so.
QString arabic(const QString &pattern)
{
    QString text = QLocale(QLocale::Arabic).toString(kDay, pattern);
    for (QChar &c : text) {
        // Shifts each Arabic-Indic digit by its distance from U+0660, so U+0661 becomes '1' and
        // U+0666 becomes '6'. Letters and spaces lie outside the range and stay as they are.
        if (c.unicode() >= 0x0660 && c.unicode() <= 0x0669)
            c = QChar(u'0' + (c.unicode() - 0x0660));
    }
    return text;
}

// A translator that returns the key itself in angle brackets. Expected texts such as "5,000 <YER>"
// thus show which key was asked for and where its translation lands, without depending on any
// wording.
QString keyed(const QString &key)
{
    return "<" + key + ">";
}

} // namespace

// Each slot named with _data fills the table for the slot of the same name without it, which then
// runs once a row. The class holds no members, so the tests share nothing and their order does not
// matter.
class TestGoldChartRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void priceLabels_data()
    {
        // The period travels as an int and is cast back in priceLabels(), which spares the enum a
        // metatype declaration like the one for GoldChartRange.
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("axis");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("hourly en") << int(GoldChartPeriod::hourly) << "en" << "3 PM" << "3 PM";
        QTest::newRow("hourly ar stays English") << int(GoldChartPeriod::hourly) << "ar" << "3 PM" << "3 PM";
        QTest::newRow("daily en") << int(GoldChartPeriod::daily) << "en" << "Wednesday" << "Wednesday";
        // The Arabic expectations come from QLocale through arabic() rather than from literals, so
        // they follow the locale data of the Qt in use. Hourly and yearly labels are the two
        // periods that keep English in both languages.
        QTest::newRow("daily ar") << int(GoldChartPeriod::daily) << "ar" << arabic("dddd") << arabic("dddd");
        QTest::newRow("weekly en: short month on the axis") << int(GoldChartPeriod::weekly) << "en" << "Dec 16" << "December 16";
        QTest::newRow("weekly ar") << int(GoldChartPeriod::weekly) << "ar" << arabic("MMM d") << arabic("MMMM d");
        QTest::newRow("monthly en") << int(GoldChartPeriod::monthly) << "en" << "Dec" << "December";
        QTest::newRow("monthly ar") << int(GoldChartPeriod::monthly) << "ar" << arabic("MMM") << arabic("MMMM");
        QTest::newRow("yearly ar stays English") << int(GoldChartPeriod::yearly) << "ar" << "2026" << "2026";
    }
    void priceLabels()
    {
        QFETCH(int, period);
        QFETCH(QString, language);
        QFETCH(QString, axis);
        QFETCH(QString, tooltip);
        QCOMPARE(goldPriceAxisDate(kDay, GoldChartPeriod(period), language), axis);
        QCOMPARE(goldPriceTooltipDate(kDay, GoldChartPeriod(period), language), tooltip);
        // A point without a date gets an empty axis label, whatever the period and language of the
        // row.
        QCOMPARE(goldPriceAxisDate(std::nullopt, GoldChartPeriod(period), language), QString());
    }

    void arabicNamesDifferFromEnglish()
    {
        // Guards the table above against an Arabic locale that fell back to English.
        QVERIFY(goldPriceAxisDate(kDay, GoldChartPeriod::monthly, "ar") != QStringLiteral("Dec"));
        // Arabic words, Latin digits.
        QVERIFY(goldPriceAxisDate(kDay, GoldChartPeriod::weekly, "ar").contains(QStringLiteral("16")));
    }

    void rialText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        // The value is rounded to whole rials before it is grouped, and the currency key follows
        // after a space: 4999.6 becomes 5000 and then "5,000".
        QTest::newRow("zero") << 0.0 << "en" << "0 <YER>";
        QTest::newRow("rounded up and grouped") << 4999.6 << "en" << "5,000 <YER>";
        // Rounding -0.2 in floating point gives a negative zero, which could print as "-0". The
        // expected text has no sign.
        QTest::newRow("negative near zero") << -0.2 << "en" << "0 <YER>";
        QTest::newRow("large") << 1234567.4 << "en" << "1,234,567 <YER>";
        // Latin digits and English grouping in Arabic too, like the dates beside them.
        QTest::newRow("arabic zero") << -0.2 << "ar" << "0 <YER>";
        QTest::newRow("arabic grouped") << 4999.6 << "ar" << "5,000 <YER>";
        QTest::newRow("arabic large") << 1234567.4 << "ar" << "1,234,567 <YER>";
    }
    void rialText()
    {
        QFETCH(double, value);
        QFETCH(QString, language);
        QFETCH(QString, text);
        QCOMPARE(goldRialText(value, language, keyed), text);
    }

    void priceRangeAndSeries_data()
    {
        QTest::addColumn<QList<GoldPricePoint>>("prices");
        QTest::addColumn<double>("minY");
        QTest::addColumn<double>("maxY");
        QTest::addColumn<double>("maxX");
        // The bottom of the range is the lowest buy or sell less 600, here 1000 - 600 = 400. The
        // top is the highest value unchanged, and maxX is the index of the last point.
        QTest::newRow("lowest 1000 starts at 400")
            << QList<GoldPricePoint>{point(1000, 1200), point(1500, 1600)} << 400.0 << 1600.0 << 1.0;
        // The missing sell is taken as 0, which becomes the lowest value: 0 - 600 = -600. A gap in
        // the data therefore pulls the whole range down.
        QTest::newRow("a missing side counts 0")
            << QList<GoldPricePoint>{point(1000, std::nullopt), point(1500, 1700), point(1400, 1300)} << -600.0 << 1700.0 << 2.0;
        // The lowest value may be on either side: sell 41000 is below buy 42000, so minY is 41000
        // - 600 = 40400. With one point the x range has no width, 0 to 0.
        QTest::newRow("sell below buy") << QList<GoldPricePoint>{point(42000, 41000)} << 40400.0 << 42000.0 << 0.0;
    }
    void priceRangeAndSeries()
    {
        QFETCH(QList<GoldPricePoint>, prices);
        QFETCH(double, minY);
        QFETCH(double, maxY);
        QFETCH(double, maxX);
        const GoldChartRange range = goldPriceRange(prices);
        QCOMPARE(range.minX, 0.0);
        QCOMPARE(range.maxX, maxX);
        QCOMPARE(range.minY, minY);
        QCOMPARE(range.maxY, maxY);
        // With true the result is two series in a fixed order, buy at 0 and sell at 1, each as
        // long as the price list and with x equal to the index. A missing side is drawn at 0, in
        // step with how the range counts it.
        const auto both = goldPriceSeries(prices, true);
        QCOMPARE(both.size(), 2);
        QCOMPARE(both.at(0).size(), prices.size());
        for (qsizetype i = 0; i < prices.size(); ++i) {
            QCOMPARE(both.at(0).at(i), QPointF(double(i), prices.at(i).buy.value_or(0)));
            QCOMPARE(both.at(1).at(i), QPointF(double(i), prices.at(i).sell.value_or(0)));
        }
        // With false there is a single series drawn from avg instead of the two sides.
        const auto average = goldPriceSeries(prices, false);
        QCOMPARE(average.size(), 1);
        QCOMPARE(average.first().first().y(), prices.first().avg);
    }

    void priceTooltip_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        // An English value's line starts with a left-to-right mark.
        const QString value = QChar(0x200E) + QString("41,235 <YER>");
        // The value line does not come from the price list: the caller passes 41234.5, which
        // rounds to 41,235. The list serves to find the date for x.
        QTest::newRow("weekly full month") << 0.0 << "en" << "December 16\n" + value;
        // Under an Arabic date the value keeps the same Latin digits and the
        // currency's Arabic name, read right to left.
        QTest::newRow("arabic month") << 0.0 << "ar" << arabic("MMMM d") + "\n41,235 <YER>";
        // The list has one point, so index 5 is past its end. The date line is then left empty,
        // but the line break and the value remain.
        QTest::newRow("no point there: empty first line") << 5.0 << "en" << "\n" + value;
        // An x that is not a whole index matches no point, so it is not rounded to a neighbour's
        // date.
        QTest::newRow("between points") << 0.5 << "en" << "\n" + value;
    }
    void priceTooltip()
    {
        QFETCH(double, x);
        QFETCH(QString, language);
        QFETCH(QString, text);
        // Buy 1 and sell 2 are arbitrary, as the tooltip shows the value passed in. The date is
        // what this point is for.
        const QList<GoldPricePoint> prices{point(1, 2, std::nullopt, std::nullopt, kDay)};
        QCOMPARE(goldPriceTooltip(prices, x, 41234.5, GoldChartPeriod::weekly, language, keyed), text);
    }

    void steps_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("step");
        QTest::addColumn<QList<double>>("values");
        // The end itself is included when a step lands on it, as 8 does here; with an end of 5 the
        // next value after 4 would be 6, so the list stops at 4.
        QTest::newRow("quarters") << 0.0 << 8.0 << 2.0 << QList<double>{0, 2, 4, 6, 8};
        QTest::newRow("end off the step") << 0.0 << 5.0 << 2.0 << QList<double>{0, 2, 4};
        // A zero step would never reach the end, so the answer is an empty list and not an endless
        // loop.
        QTest::newRow("no step") << 0.0 << 5.0 << 0.0 << QList<double>{};
        QTest::newRow("reversed") << 5.0 << 0.0 << 1.0 << QList<double>{};
        // Ten thousand steps would fit between these ends. Such a list is refused as a whole and
        // not cut short.
        QTest::newRow("degenerate tiny step") << 0.0 << 10.0 << 0.001 << QList<double>{};
    }
    void steps()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(double, step);
        QFETCH(QList<double>, values);
        QCOMPARE(goldChartSteps(from, to, step), values);
    }

    void scoreTotals_data()
    {
        QTest::addColumn<QList<GoldPricePoint>>("scores");
        QTest::addColumn<double>("profit");
        QTest::addColumn<double>("loss");
        QTest::addColumn<double>("total");
        QTest::newRow("empty") << QList<GoldPricePoint>{} << 0.0 << 0.0 << 0.0;
        // A point counts avg times amount: (5 + 7) / 2 = 6, times 2 is 12. A sale counts the same
        // product with a minus sign, so loss is zero or negative and total is profit plus loss.
        QTest::newRow("one purchase") << QList<GoldPricePoint>{point(5, 7, "buy", 2)} << 12.0 << 0.0 << 12.0;
        QTest::newRow("purchase and sale cancel")
            << QList<GoldPricePoint>{point(5, 7, "buy", 2), point(5, 7, "sell", 2)} << 12.0 << -12.0 << 0.0;
        // Without an amount the product uses 1: (10 + 20) / 2 = 15, negative for a sale. An absent
        // amount must not turn the point into 0.
        QTest::newRow("absent amount counts 1") << QList<GoldPricePoint>{point(10, 20, "sell")} << 0.0 << -15.0 << -15.0;
        // The untyped point keeps its positive average.
        QTest::newRow("untyped point is a gain") << QList<GoldPricePoint>{point(4, 6, std::nullopt, 3)} << 15.0 << 0.0 << 15.0;
        // Both sides are missing, so avg is 0 and the 9 multiplies to nothing. The row checks that
        // such a point leaves all three sums at 0.
        QTest::newRow("avg 0 counts in neither") << QList<GoldPricePoint>{point(std::nullopt, std::nullopt, "buy", 9)} << 0.0 << 0.0 << 0.0;
    }
    void scoreTotals()
    {
        QFETCH(QList<GoldPricePoint>, scores);
        QFETCH(double, profit);
        QFETCH(double, loss);
        QFETCH(double, total);
        const GoldScoreTotals totals = goldScoreTotals(scores);
        QCOMPARE(totals.profit, profit);
        QCOMPARE(totals.loss, loss);
        QCOMPARE(totals.total, total);
    }

    // A purchase is placed at the reference price plus its buy, other points at the reference less
    // their sell: 100 + 5 = 105, 100 - 9 = 91 and, for the untyped one, 100 - 2 = 98. Adding a
    // copy of the first and the last point turns three scores into five points.
    void scoreSeriesRepeatsTheEnds()
    {
        const QList<GoldPricePoint> scores{point(5, 7, "buy"), point(3, 9, "sell"), point(std::nullopt, 2)};
        const QList<GoldScorePoint> series = goldScoreSeries(scores, 100);
        QCOMPARE(series.size(), 5);
        const QList<double> ys{105, 105, 91, 98, 98};
        for (qsizetype i = 0; i < series.size(); ++i) {
            QCOMPARE(series.at(i).x, double(i));
            QCOMPARE(series.at(i).y, ys.at(i));
            // The repeated ends carry a source as well, so a position in the series leads to a
            // score wherever it is.
            QVERIFY(series.at(i).source);
        }
        // The copy at the front shifts the scores by one, so the second score is found at index 2.
        QCOMPARE(series.at(2).source->type, std::optional<QString>("sell"));
        // With no scores there is no first or last point to repeat, and the result is empty rather
        // than two bare ends.
        QVERIFY(goldScoreSeries({}, 100).isEmpty());
    }

    void scorePlot_data()
    {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<double>("price");
        QTest::addColumn<QPointF>("highest");
        QTest::addColumn<QPointF>("lowest");
        QTest::addColumn<QList<QPointF>>("plotted");
        // The top is the larger of the highest point and 1.1 times the price: 110 against 100. The
        // bottom starts 5000 below the first point, 90 - 5000 = -4910. Its x is 0, and the top's x
        // is that of the last point. QPointF compares with a tolerance, which absorbs the rounding
        // in 1.1 times 100.
        QTest::newRow("price raises the top to 1.1 P")
            << QList<QPointF>{{0, 90}, {1, 95}, {2, 100}} << 100.0 << QPointF(2, 110) << QPointF(0, -4910)
            << QList<QPointF>{{0, 90}, {1, 95}, {2, 100}};
        // Points at 0 are left out of the drawing. When that leaves nothing, the single point (0,
        // 0) is drawn, so the series is not empty.
        QTest::newRow("all zero is the origin")
            << QList<QPointF>{{0, 0}, {1, 0}} << 0.0 << QPointF(1, 0) << QPointF(0, -5000) << QList<QPointF>{{0, 0}};
        // Here 1.1 times 100 is far below 9000, so the price does not move the top. The first
        // point would put the bottom at 8000 - 5000 = 3000, but the point at 0 lies lower and
        // takes it to 0.
        QTest::newRow("a dropped last point is closed at 0")
            << QList<QPointF>{{0, 8000}, {1, 9000}, {2, 0}} << 100.0 << QPointF(2, 9000) << QPointF(0, 0)
            << QList<QPointF>{{0, 8000}, {1, 9000}, {2, 0}};
        // NaN stands for a price that is not known. It must not raise the top or spread into
        // either end, so the top stays at the point's own 0.
        QTest::newRow("one zero point without a price")
            << QList<QPointF>{{0, 0}} << qQNaN() << QPointF(0, 0) << QPointF(0, -5000) << QList<QPointF>{{0, 0}};
    }
    void scorePlot()
    {
        QFETCH(QList<QPointF>, points);
        QFETCH(double, price);
        QFETCH(QPointF, highest);
        QFETCH(QPointF, lowest);
        QFETCH(QList<QPointF>, plotted);
        QList<GoldScorePoint> series;
        // The plot is worked out from the coordinates alone, so the points need no source here.
        for (const QPointF &p : points)
            series.append({p.x(), p.y(), std::nullopt});
        const GoldScorePlot plot = goldScorePlot({series}, price);
        QCOMPARE(plot.highest, highest);
        QCOMPARE(plot.lowest, lowest);
        QCOMPARE(plot.series, QList<QList<QPointF>>{plotted});
    }

    void scorePlotEqualEnds()
    {
        // H.y == M.y only without a first point: then H.y gains 1.
        const GoldScorePlot plot = goldScorePlot({}, qQNaN());
        QCOMPARE(plot.highest, QPointF(0, 1));
        QCOMPARE(plot.lowest, QPointF(0, 0));
    }

    void scoreRange_data()
    {
        QTest::addColumn<QPointF>("highest");
        QTest::addColumn<QPointF>("lowest");
        QTest::addColumn<bool>("intro");
        QTest::addColumn<GoldChartRange>("range");
        // While opening, the x range reaches 0.3 of the full width, 0.3 × 10 = 3. Each y end moves
        // by 0.7 of its distance from 5000: 6000 - 0.7 × 1000 = 5300 and 8000 + 0.7 × 3000 =
        // 10100. The range's values are listed as minX, maxX, minY, maxY.
        QTest::newRow("opening between 6000 and 8000")
            << QPointF(10, 8000) << QPointF(0, 6000) << true << GoldChartRange{0, 3, 5300, 10100};
        QTest::newRow("settled") << QPointF(10, 8000) << QPointF(0, 6000) << false << GoldChartRange{0, 10, 6000, 8000};
        // Both ends at 0 would give a range of no height. They are moved apart by a millionth each
        // way, the bottom down and the top up.
        QTest::newRow("zero ends moved off zero")
            << QPointF(4, 0) << QPointF(0, 0) << false << GoldChartRange{0, 4, -0.000001, 0.000001};
    }
    void scoreRange()
    {
        QFETCH(QPointF, highest);
        QFETCH(QPointF, lowest);
        QFETCH(bool, intro);
        QFETCH(GoldChartRange, range);
        const GoldChartRange got = goldScoreRange(highest, lowest, intro);
        // qFuzzyCompare is relative and does not work against 0, so 1 is added on both sides for
        // an x end that could be 0. The y ends need no such shift, because a zero there has been
        // moved off zero.
        QVERIFY(qFuzzyCompare(got.maxX + 1, range.maxX + 1));
        QVERIFY(qFuzzyCompare(got.minY, range.minY));
        QVERIFY(qFuzzyCompare(got.maxY, range.maxY));
        QCOMPARE(got.minX, range.minX);
    }

    void scoreGrid_data()
    {
        QTest::addColumn<QPointF>("highest");
        QTest::addColumn<QPointF>("lowest");
        QTest::addColumn<double>("gridY");
        QTest::addColumn<double>("gridX");
        QTest::addColumn<double>("labels");
        // Each step is a quarter of its span: (9000 - 1000) / 4 = 2000 for the rows and 8 / 4 = 2
        // for the columns and labels.
        QTest::newRow("spread") << QPointF(8, 9000) << QPointF(0, 1000) << 2000.0 << 2.0 << 2.0;
        // A quarter of no span would be a step of 0. The rows fall back to 0.001 and the columns
        // and labels to 5.
        QTest::newRow("flat and one point") << QPointF(0, 5) << QPointF(0, 5) << 0.001 << 5.0 << 5.0;
        // The ends differ by 0.000001, which counts as flat, so the row step is the fallback and
        // not a quarter of that difference.
        QTest::newRow("below the fifth decimal") << QPointF(0, 5.000001) << QPointF(0, 5) << 0.001 << 5.0 << 5.0;
    }
    void scoreGrid()
    {
        QFETCH(QPointF, highest);
        QFETCH(QPointF, lowest);
        QFETCH(double, gridY);
        QFETCH(double, gridX);
        QFETCH(double, labels);
        QCOMPARE(goldScoreGridY(highest, lowest), gridY);
        QCOMPARE(goldScoreGridX(highest, lowest), gridX);
        QCOMPARE(goldScoreLabelStep(highest), labels);
    }

    void scoreLabelsAndTooltips_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("axis");
        QTest::addColumn<QStringList>("tooltip");
        // The series is the sale and the purchase with their end copies, at x 0 to 3. The copies
        // at 0 and 3 exist for the drawing alone, so they get neither label nor tooltip.
        QTest::newRow("first end: nothing") << 0.0 << "en" << "" << QStringList{};
        QTest::newRow("last end: nothing") << 3.0 << "en" << "" << QStringList{};
        // The sale's avg is (10 + 20) / 2 = 15, shown with one decimal and a minus sign. The total
        // multiplies it by the quantity 2 and is rounded to a whole number.
        QTest::newRow("a sale: loss")
            << 1.0 << "en" << "16 December"
            << QStringList{"16 Dec 3:00 PM", "<Lose>: -15.0", "<Quantity>: 2.0", "<Total lose>: -30"};
        QTest::newRow("arabic date and digits")
            << 1.0 << "ar" << arabic("d MMMM")
            << QStringList{arabic("d MMM h:mm AP"), "<Lose>: -15.0", "<Quantity>: 2.0", "<Total lose>: -30"};
        // The missing date leaves the axis label empty, while the tooltip falls back to the time
        // passed as now. The quantity line stays blank but the total counts 1: (5 + 8) / 2 = 6.5,
        // which rounds to 7.
        QTest::newRow("a purchase without amount or date: now, total at 1")
            << 2.0 << "en" << "" << QStringList{"1 Jan 9:30 AM", "<Win>: 6.5", "<Quantity>: ", "<Total win>: 7"};
    }
    void scoreLabelsAndTooltips()
    {
        QFETCH(double, x);
        QFETCH(QString, language);
        QFETCH(QString, axis);
        QFETCH(QStringList, tooltip);
        const QList<GoldPricePoint> scores{point(10, 20, "sell", 2, kDay), point(5, 8, "buy")};
        const QList<GoldScorePoint> series = goldScoreSeries(scores, 100);
        const GoldScorePlot plot = goldScorePlot({series}, 100);
        // The current time is an argument, so the expected "1 Jan 9:30 AM" does not depend on the
        // clock.
        const QDateTime now(QDate(2027, 1, 1), QTime(9, 30));
        QCOMPARE(goldScoreAxisDate(series, x, plot.highest, plot.lowest, language), axis);
        QCOMPARE(goldScoreTooltip(series, x, plot.highest, plot.lowest, language, keyed, now), tooltip);
    }

    void scorePlotHeight_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        // The boundary belongs to the narrow side: at 700 the height is 175, a quarter of the
        // width, and one unit more switches to 300.
        QTest::newRow("700 is narrow") << 700.0 << 175.0;
        QTest::newRow("701 is wide") << 701.0 << 300.0;
    }
    void scorePlotHeight()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QCOMPARE(goldScorePlotHeight(width), height);
    }

    void priceModelPlacesItsPoints()
    {
        GoldChartModel model(GoldChartModel::Price, keyed);
        QSignalSpy changed(&model, &GoldChartModel::changed);
        model.setPrices({point(1000, 1200, std::nullopt, std::nullopt, kDay), point(1500, 1600, std::nullopt, std::nullopt, kDay.addDays(7))},
                        true, GoldChartPeriod::weekly, "en");
        // One call to setPrices() announces itself once, although it replaces the series, ranges,
        // grid and labels together.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.seriesCount(), 2);
        QCOMPARE(model.minY(), 400.0);
        QCOMPARE(model.maxY(), 1600.0);
        // Five rows of the grid with their labels, one column a point.
        QCOMPARE(model.gridY().size(), 5);
        // The labels start from the bottom of the range, so the first one is minY, 1000 - 600 =
        // 400.
        QCOMPARE(model.leftLabels().first().toMap().value("text").toString(), QStringLiteral("400 <YER>"));
        QCOMPARE(model.bottomLabels().size(), 2);
        QCOMPARE(model.bottomLabels().at(1).toMap().value("text").toString(), QStringLiteral("Dec 23"));
        // The sell series' last point at the top right of a 100 × 50 view.
        const QVariantList placed = model.screenPoints(1, 100, 50, model.minX(), model.maxX(), model.minY(), model.maxY());
        QCOMPARE(placed.last().toPointF(), QPointF(100, 0));
        // Screen y grows downwards, so values are turned over: 1200 lies two thirds up the range
        // from 400 to 1600 and lands about 16.7 below the top of the 50 high view.
        QCOMPARE(placed.first().toPointF(), QPointF(0, 50 - (1200.0 - 400) / 1200 * 50));
        // Pixel 70 of 100 is x 0.7 on a range of 0 to 1, which is closer to index 1 than to 0.
        QCOMPARE(model.nearestIndex(70, 100, 0, 1), 1);
        // The series comes first and the point second, so this is the buy price of the later
        // point, 1500, and not the sell price of the first.
        QCOMPARE(model.tooltip(0, 1), QStringLiteral("December 23\n") + QChar(0x200E) + QStringLiteral("1,500 <YER>"));
        // In Arabic the labels and the tooltip's value have the dates' Latin digits.
        model.setPrices({point(1000, 1200, std::nullopt, std::nullopt, kDay), point(1500, 1600, std::nullopt, std::nullopt, kDay.addDays(7))},
                        true, GoldChartPeriod::weekly, "ar");
        QCOMPARE(model.leftLabels().first().toMap().value("text").toString(), QStringLiteral("400 <YER>"));
        QVERIFY(model.tooltip(0, 1).endsWith(QStringLiteral("\n1,500 <YER>")));
        // Setting an empty list clears what was there. Index -1 and an empty tooltip are then the
        // answers to a pointer that is still over the chart.
        model.setPrices({}, false, GoldChartPeriod::weekly, "en");
        QVERIFY(model.empty());
        QCOMPARE(model.nearestIndex(70, 100, 0, 1), -1);
        QCOMPARE(model.tooltip(0, 0), QString());
    }

    void scoreModelDotsAndEnds()
    {
        GoldChartModel model(GoldChartModel::Score, keyed);
        model.setScores({point(10, 20, "sell", 2, kDay), point(5, 8, "buy", 1, kDay)}, 100, "en");
        QCOMPARE(model.seriesCount(), 1);
        // Dots on every point but the ends: the sale square and below, the purchase round and above.
        const QVariantList dots = model.dots();
        // The two scores make four points with the repeated ends at 80, 80, 105 and 105. Only the
        // inner two get a dot, in the order of the scores.
        QCOMPARE(dots.size(), 2);
        QCOMPARE(dots.at(0).toMap().value("square").toBool(), true);
        QCOMPARE(dots.at(0).toMap().value("above").toBool(), false);
        QCOMPARE(dots.at(1).toMap().value("square").toBool(), false);
        QCOMPARE(dots.at(1).toMap().value("above").toBool(), true);
        QCOMPARE(model.referenceText(), QStringLiteral("100 <YER>"));
        // Index 0 is the copy at the front, so it has no tooltip; the sale itself is at index 1.
        QCOMPARE(model.tooltip(0, 0), QString());
        QVERIFY(model.tooltip(0, 1).contains(QStringLiteral("<Lose>: -15.0")));
        // H (3, 110), M (0, -4920): the opening x range is narrower; its y
        // range, drawn from the reference, would be upside down and keeps the
        // settled one.
        QCOMPARE(model.maxX(), 3.0);
        QVERIFY(qFuzzyCompare(model.introMaxX(), 0.9));
        // With these ends the opening bottom would be -4920 + 0.7 × 9920 = 2024 and the top 110 -
        // 0.7 × 4890 = -3313, the wrong way round. That is why both keep the settled values.
        QCOMPARE(model.introMinY(), model.minY());
        QCOMPARE(model.introMaxY(), model.maxY());
        // These purchases are high enough for the opening range to be used: the bottom end is 7000
        // - 5000 = 2000 and the top 8000, which open at 4100 and 10100.
        model.setScores({point(7000, 0, "buy", 1, kDay), point(8000, 0, "buy", 1, kDay)}, 0, "en");
        QVERIFY(qFuzzyCompare(model.introMinY(), 2000 - 0.7 * (2000 - 5000)));
        QVERIFY(qFuzzyCompare(model.introMaxY(), 8000 + 0.7 * (8000 - 5000)));
    }
};

#include "zivra_test_main.h"
// Runs under a core application without a window system, which is enough because the charts are
// checked as numbers, points and texts.
QTEST_GUILESS_MAIN(TestGoldChartRules)
#include "tst_gold_chart_rules.moc"
