// What the gold price chart and the score chart draw, computed from the
// state's points: ranges, grid steps, series, labels, tooltips and the score
// totals. The chart views only place what these give.
#pragma once

#include "gold_charts.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zivra::gold {

struct GoldChartRange {
    double minX = 0;
    double maxX = 0;
    double minY = 0;
    double maxY = 0;

    bool operator==(const GoldChartRange &other) const = default;
};

// --- the price chart ---------------------------------------------------------

// The bottom axis's date of a price point: hourly "h a" and yearly "yyyy" in
// English, daily the weekday, weekly "MMM d", monthly "MMM" in the language
// ("ar" Arabic, anything else English). Empty without a date.
QString goldPriceAxisDate(const std::optional<QDateTime> &date, GoldChartPeriod period, const QString &language);
// The tooltip's date: as the axis, but weekly "MMMM d" and monthly "MMMM".
QString goldPriceTooltipDate(const std::optional<QDateTime> &date, GoldChartPeriod period, const QString &language);
// A whole number of rials with English grouping (Latin digits in both
// languages), a blank and the currency's name in the customer's language
// (the translation of "YER"): "5,000 YER", "5,000 ريال يمني".
QString goldRialText(double value, const QString &language, const std::function<QString(const QString &)> &translate);

// x from the first to the last position; y from the smallest buy or sell
// (missing counts 0) less 600 to the largest.
GoldChartRange goldPriceRange(const QList<GoldPricePoint> &prices);
// (position, buy) and (position, sell) in buy-and-sell mode, else one
// series of (position, avg).
QList<QList<QPointF>> goldPriceSeries(const QList<GoldPricePoint> &prices, bool buySell);
// The tooltip of a touched spot: the date of the point at x by the period
// ("" without a point or date), a line break, and y as rials.
QString goldPriceTooltip(const QList<GoldPricePoint> &prices, double x, double y, GoldChartPeriod period,
                         const QString &language, const std::function<QString(const QString &)> &translate);

// The values from `from` to `to` every `step`, both ends included when they
// fall on a step; none for a step that is not positive.
QList<double> goldChartSteps(double from, double to, double step);

// --- the score chart ---------------------------------------------------------

struct GoldScoreTotals {
    double profit = 0; // the sum of avg × amount over points with avg > 0
    double loss = 0;   // the same over avg < 0: 0 or below
    double total = 0;  // profit + loss

    bool operator==(const GoldScoreTotals &other) const = default;
};
// An absent amount counts 1; a point with avg 0 counts in neither sum.
GoldScoreTotals goldScoreTotals(const QList<GoldPricePoint> &scores);

struct GoldScorePoint {
    double x = 0;
    double y = 0;
    std::optional<GoldPricePoint> source; // none for a point the plot adds
};
// [first, every point, last] of the scores: y = price + buy for a purchase,
// price − sell otherwise (a missing side counts 0). None for no scores.
QList<GoldScorePoint> goldScoreSeries(const QList<GoldPricePoint> &scores, double price);

struct GoldScorePlot {
    QPointF highest; // H: the largest x and y (y at least 1.1 × price)
    QPointF lowest;  // M: the smallest x and y (from the first y − 5000)
    // Each series without its points at y = 0; an emptied series is (0, 0);
    // a dropped last point is closed by (the series' last x, 0).
    QList<QList<QPointF>> series;
};
GoldScorePlot goldScorePlot(const QList<QList<GoldScorePoint>> &series, double price);

// The score chart's reference for its opening range.
inline constexpr double kGoldScoreReference = 5000;
// While `intro`: x from 0 to 0.3 × H.x and y widened by 0.7 × the distance
// of each end from the reference; else H and M, an end of exactly 0 moved
// to ±0.000001.
GoldChartRange goldScoreRange(const QPointF &highest, const QPointF &lowest, bool intro);
// Horizontal grid every |H.y − M.y| / 4 (0.001 when that is 0).
double goldScoreGridY(const QPointF &highest, const QPointF &lowest);
// Vertical grid every (|H.x| + |M.x|) / 4 (5 when that is 0).
double goldScoreGridX(const QPointF &highest, const QPointF &lowest);
// Bottom labels every H.x / 4 (5 when that is 0).
double goldScoreLabelStep(const QPointF &highest);
// The bottom label at x: none at M.x or H.x, else the date of the score
// behind x ("d MMMM" in the language); empty without one.
QString goldScoreAxisDate(const QList<GoldScorePoint> &series, double x, const QPointF &highest,
                          const QPointF &lowest, const QString &language);
// The tooltip lines of the score behind x: its date ("d MMM h:mm a", now
// without one), "Win"/"Lose": avg, "Quantity": amount, "Total win"/"Total
// lose": amount (1 when absent) × avg, numbers in the language's digits.
// None at M.x or H.x or without a score. Labels are translation keys passed
// through `translate`.
QStringList goldScoreTooltip(const QList<GoldScorePoint> &series, double x, const QPointF &highest,
                             const QPointF &lowest, const QString &language,
                             const std::function<QString(const QString &)> &translate, const QDateTime &now);
// 300 on a window wider than 700, else 175.
double goldScorePlotHeight(double windowWidth);

} // namespace zivra::gold
