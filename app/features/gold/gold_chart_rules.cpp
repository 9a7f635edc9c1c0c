/*
 * Computes the ranges, series, grid steps, labels and tooltips of the price chart and the score
 * chart. For prices, x is the position in the list. For scores, goldScoreSeries lays the points
 * out first, goldScorePlot derives bounds and lines from them, and the range, grid, label and
 * tooltip functions work from those bounds. Axis dates and tooltips treat the bounds' x values as
 * the chart's ends and give no text there, so they need the bounds of the same plot.
 */
#include "gold_chart_rules.h"

#include "formatting.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zivra::gold {

namespace {

QString formatIn(const QDateTime &date, const QString &pattern, bool english, const QString &language)
{
    return formatDateTimeText(date, pattern, english ? QStringLiteral("en") : language);
}

// The tooltip flag changes only the weekly and monthly patterns, to the full month name. Hours and
// years are formatted in English whatever the language.
QString periodDate(const std::optional<QDateTime> &date, GoldChartPeriod period, const QString &language, bool tooltip)
{
    if (!date)
        return QString();
    switch (period) {
    case GoldChartPeriod::hourly:
        return formatIn(*date, QStringLiteral("h AP"), true, language);
    case GoldChartPeriod::daily:
        return formatIn(*date, QStringLiteral("dddd"), false, language);
    case GoldChartPeriod::weekly:
        return formatIn(*date, tooltip ? QStringLiteral("MMMM d") : QStringLiteral("MMM d"), false, language);
    case GoldChartPeriod::monthly:
        return formatIn(*date, tooltip ? QStringLiteral("MMMM") : QStringLiteral("MMM"), false, language);
    case GoldChartPeriod::yearly:
        return formatIn(*date, QStringLiteral("yyyy"), true, language);
    }
    return QString();
}

QString grouped(double value)
{
    // Rounded to the nearest whole number; -0 reads as 0.
    const double whole = std::round(value);
    return QLocale(QLocale::English).toString(whole == 0 ? 0.0 : whole, 'f', 0);
}

// A plain number: no grouping, no needless zeros, one decimal at least
// ("-15.0"), in Latin digits.
QString plainNumber(double value)
{
    // Zeros are trimmed only while a point remains, so 100 becomes "100" and keeps its own zeros.
    // The trimmed length then sets the decimals: 2.5 gives "2.5", 100 gives "100.0" and -0.0000001
    // gives "0.0".
    QString text = QString::number(value, 'f', 6);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 1 : int(text.size() - point - 1);
    QLocale locale(QLocale::English);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(text.toDouble(), 'f', decimals);
}

// qFuzzyCompare is relative and does not work against 0, where the left end lies, so 1 is added on
// both sides.
bool atEnd(double x, const QPointF &highest, const QPointF &lowest)
{
    return qFuzzyCompare(x + 1, lowest.x() + 1) || qFuzzyCompare(x + 1, highest.x() + 1);
}

const GoldPricePoint *scoreBehind(const QList<GoldScorePoint> &series, double x)
{
    const qsizetype index = qsizetype(std::floor(x + 1e-9));
    if (index < 0 || index >= series.size() || !series.at(index).source)
        return nullptr;
    return &*series.at(index).source;
}

} // namespace

QString goldPriceAxisDate(const std::optional<QDateTime> &date, GoldChartPeriod period, const QString &language)
{
    return periodDate(date, period, language, false);
}

QString goldPriceTooltipDate(const std::optional<QDateTime> &date, GoldChartPeriod period, const QString &language)
{
    return periodDate(date, period, language, true);
}

// Digits and grouping are English in any language; only the unit is translated. translate must
// hold a function, which GoldChartModel ensures in its constructor.
QString goldRialText(double value, const QString &, const std::function<QString(const QString &)> &translate)
{
    return grouped(value) + QLatin1Char(' ') + translate(QStringLiteral("YER"));
}

GoldChartRange goldPriceRange(const QList<GoldPricePoint> &prices)
{
    GoldChartRange range;
    if (prices.isEmpty())
        return range;
    range.maxX = double(prices.size() - 1);
    double low = std::numeric_limits<double>::max();
    // lowest() is the most negative double, whereas min() would be the smallest positive one. A
    // missing quote counts as 0 here, as in goldPriceSeries, which puts the bottom at -600 or
    // lower.
    double high = std::numeric_limits<double>::lowest();
    for (const GoldPricePoint &p : prices) {
        for (double v : {p.buy.value_or(0.0), p.sell.value_or(0.0)}) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    range.minY = low - 600;
    range.maxY = high;
    return range;
}

QList<QList<QPointF>> goldPriceSeries(const QList<GoldPricePoint> &prices, bool buySell)
{
    QList<QPointF> buy;
    QList<QPointF> sell;
    QList<QPointF> average;
    for (qsizetype i = 0; i < prices.size(); ++i) {
        const GoldPricePoint &p = prices.at(i);
        buy.append(QPointF(double(i), p.buy.value_or(0.0)));
        sell.append(QPointF(double(i), p.sell.value_or(0.0)));
        average.append(QPointF(double(i), p.avg));
    }
    // The order matters: GoldChartModel::bandPoints outlines the band from series 0 and 1.
    if (buySell)
        return {buy, sell};
    return {average};
}

QString goldPriceTooltip(const QList<GoldPricePoint> &prices, double x, double y, GoldChartPeriod period,
                         const QString &language, const std::function<QString(const QString &)> &translate)
{
    QString date;
    const double index = std::round(x);
    // Only an x on a list position gets a date; otherwise the first line is empty but the line
    // break stays.
    if (qFuzzyCompare(index + 1, x + 1) && index >= 0 && index < double(prices.size()))
        date = goldPriceTooltipDate(prices.at(qsizetype(index)).date, period, language);
    // An English value reads left to right whatever the line above it (a
    // left-to-right mark starts its line); an Arabic one reads as Arabic.
    const QString mark = language == QLatin1String("ar") ? QString() : QString(QChar(0x200E));
    return date + QLatin1Char('\n') + mark + goldRialText(y, language, translate);
}

QList<double> goldChartSteps(double from, double to, double step)
{
    QList<double> out;
    if (!(step > 0) || !std::isfinite(from) || !std::isfinite(to) || to < from)
        return out;
    // A step so small that the lines would be thousands is a degenerate range.
    if ((to - from) / step > 1000)
        return out;
    // The allowance keeps the last line despite rounding: 0.1 added three times gives slightly
    // more than 0.3, which a plain v <= to would lose. Equal ends give one value.
    for (double v = from; v <= to + step * 1e-9; v += step)
        out.append(v);
    return out;
}

GoldScoreTotals goldScoreTotals(const QList<GoldPricePoint> &scores)
{
    GoldScoreTotals totals;
    for (const GoldPricePoint &p : scores) {
        // A missing amount counts as 1. An avg of 200 with amount 3 and one of -50 without an
        // amount give profit 600, loss -50 and total 550.
        const double value = p.avg * p.amount.value_or(1.0);
        if (p.avg > 0)
            totals.profit += value;
        else if (p.avg < 0)
            totals.loss += value;
    }
    totals.total = totals.profit + totals.loss;
    return totals;
}

QList<GoldScorePoint> goldScoreSeries(const QList<GoldPricePoint> &scores, double price)
{
    QList<GoldScorePoint> out;
    if (scores.isEmpty())
        return out;
    // The first and last score are repeated because the chart's ends carry no dot, label or
    // tooltip. Scores A, B, C become A, A, B, C, C at x 0 to 4, so each has an inner place.
    QList<GoldPricePoint> sequence;
    sequence.append(scores.first());
    sequence.append(scores);
    sequence.append(scores.last());
    for (qsizetype i = 0; i < sequence.size(); ++i) {
        const GoldPricePoint &p = sequence.at(i);
        const bool purchase = p.type && *p.type == QLatin1String("buy");
        // At a price of 40000, a purchase with buy 500 lies at 40500 and a sale with sell 300 at
        // 39700. A missing or other type is handled like a sale.
        const double y = purchase ? price + p.buy.value_or(0.0) : price - p.sell.value_or(0.0);
        out.append({double(i), y, p});
    }
    return out;
}

GoldScorePlot goldScorePlot(const QList<QList<GoldScorePoint>> &series, double price)
{
    GoldScorePlot plot;
    const bool any = !series.isEmpty() && !series.first().isEmpty();
    const double firstY = any ? series.first().first().y : 0.0;
    // The bounds are corners, not points: their x and y may come from different scores. The bottom
    // starts 5000 under the first point and the top is raised to at least 1.1 times the price, so
    // points 40500 and 39700 at a price of 40000 give 35500 to 44000.
    double hx = 0;
    double hy = firstY;
    double mx = 0;
    double my = any ? firstY - 5000 : 0.0;
    for (const QList<GoldScorePoint> &line : series) {
        for (const GoldScorePoint &p : line) {
            hx = std::max(hx, p.x);
            hy = std::max(hy, p.y);
            mx = std::min(mx, p.x);
            my = std::min(my, p.y);
        }
    }
    if (std::isfinite(price) && hy < 1.1 * price)
        hy = 1.1 * price;
    // Reached, for instance, with no points and a price of 0; the added 1 keeps some height.
    if (hy == my)
        hy += 1;
    plot.highest = QPointF(hx, hy);
    plot.lowest = QPointF(mx, my);
    for (const QList<GoldScorePoint> &line : series) {
        QList<QPointF> kept;
        for (const GoldScorePoint &p : line) {
            // Leaving out points at 0 shifts the later indexes, so x remains the link to the
            // score. A line left with nothing becomes the single point (0, 0), so no plotted
            // series is empty.
            if (p.y != 0)
                kept.append(QPointF(p.x, p.y));
        }
        if (kept.isEmpty()) {
            plot.series.append({QPointF(0, 0)});
            continue;
        }
        // A line whose end was dropped comes down to 0 where the series ends.
        if (!line.isEmpty() && kept.last().x() != line.last().x)
            kept.append(QPointF(line.last().x, 0));
        plot.series.append(kept);
    }
    return plot;
}

GoldChartRange goldScoreRange(const QPointF &highest, const QPointF &lowest, bool intro)
{
    GoldChartRange range;
    const double maxY = highest.y();
    const double minY = lowest.y();
    // The opening range shows the first 30 percent of the width. A bottom 1000 under the reference
    // moves to 300 under it, and a top 2000 above it moves to 3400 above.
    if (intro) {
        range.minX = 0;
        range.maxX = highest.x() - 0.7 * highest.x();
        range.minY = minY - 0.7 * (minY - kGoldScoreReference);
        range.maxY = maxY + 0.7 * (maxY - kGoldScoreReference);
        return range;
    }
    range.minX = 0;
    range.maxX = highest.x();
    // Moving a bound of exactly 0 slightly outwards leaves some height even when both are 0, so
    // screenY does not see an empty range.
    range.minY = minY == 0 ? -0.000001 : minY;
    range.maxY = maxY == 0 ? 0.000001 : maxY;
    return range;
}

// A quarter of the height, so 35500 to 44000 steps by 2125. A span under 0.000005 rounds to 0 and
// gets a fixed step, because goldChartSteps needs one above 0.
double goldScoreGridY(const QPointF &highest, const QPointF &lowest)
{
    const double span = std::fabs(highest.y() - lowest.y());
    return std::round(span * 1e5) == 0 ? 0.001 : span / 4;
}

double goldScoreGridX(const QPointF &highest, const QPointF &lowest)
{
    const double span = std::fabs(highest.x()) + std::fabs(lowest.x());
    return std::round(span * 1e5) == 0 ? 5 : span / 4;
}

// Five scores end at x = 6, so the inner labels fall at 1.5, 3 and 4.5 and show the dates of
// points 1, 3 and 4.
double goldScoreLabelStep(const QPointF &highest)
{
    return highest.x() / 4 == 0 ? 5 : highest.x() / 4;
}

QString goldScoreAxisDate(const QList<GoldScorePoint> &series, double x, const QPointF &highest,
                          const QPointF &lowest, const QString &language)
{
    if (atEnd(x, highest, lowest))
        return QString();
    const GoldPricePoint *score = scoreBehind(series, x);
    if (!score || !score->date)
        return QString();
    return formatDateTimeText(*score->date, QStringLiteral("d MMMM"), language);
}

QStringList goldScoreTooltip(const QList<GoldScorePoint> &series, double x, const QPointF &highest,
                             const QPointF &lowest, const QString &language,
                             const std::function<QString(const QString &)> &translate, const QDateTime &now)
{
    if (atEnd(x, highest, lowest))
        return {};
    const GoldPricePoint *score = scoreBehind(series, x);
    if (!score)
        return {};
    // An avg of 0 reads as a loss. With avg 12.5 and amount 4 the untranslated lines are "Win:
    // 12.5", "Quantity: 4.0" and "Total win: 50"; without an amount the quantity is blank and the
    // total uses 1.
    const double value = score->avg;
    const bool win = value > 0;
    const QString quantity = score->amount ? plainNumber(*score->amount) : QString();
    return {
        formatDateTimeText(score->date.value_or(now), QStringLiteral("d MMM h:mm AP"), language),
        translate(win ? QStringLiteral("Win") : QStringLiteral("Lose")) + QStringLiteral(": ") + plainNumber(value),
        translate(QStringLiteral("Quantity")) + QStringLiteral(": ") + quantity,
        translate(win ? QStringLiteral("Total win") : QStringLiteral("Total lose")) + QStringLiteral(": ")
            + grouped(score->amount.value_or(1.0) * value),
    };
}

double goldScorePlotHeight(double windowWidth)
{
    return windowWidth > 700 ? 300 : 175;
}

} // namespace zivra::gold
