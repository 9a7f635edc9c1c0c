/*
 * Turns price or score points into drawing data held in members, and maps that data to view
 * coordinates on request. setPrices and setScores each clear the old data, fill series, ranges,
 * grid and labels through the chart rules, and emit changed once at the end. The const methods
 * then read those members. A point index is a position in a drawn series; the point's x leads back
 * to the price or score it came from.
 */
#include "gold_chart_model.h"

#include <QDateTime>
#include <QVariantMap>

#include <cmath>

namespace zivra::gold {

namespace {

QVariantList valuesOf(const QList<double> &values)
{
    QVariantList out;
    for (double v : values)
        out.append(v);
    return out;
}

QVariantMap label(double at, const QString &text)
{
    return {{QStringLiteral("at"), at}, {QStringLiteral("text"), text}};
}

} // namespace

GoldChartModel::GoldChartModel(Kind kind, TranslateText translate, QObject *parent)
    : QObject(parent), m_kind(kind), m_translate(std::move(translate))
{
    // The chart rules call this function without checking it, and calling an empty std::function
    // throws; the fallback returns the key itself.
    if (!m_translate)
        m_translate = [](const QString &key) { return key; };
}

// Emits nothing, so the view is told only once the setter has the new data in place. A setter must
// call it before storing its points, which it would otherwise wipe.
void GoldChartModel::clear()
{
    m_series.clear();
    m_prices.clear();
    m_scoreSeries.clear();
    m_range = {};
    m_intro = {};
    m_gridX.clear();
    m_gridY.clear();
    m_bottomLabels.clear();
    m_leftLabels.clear();
    m_dots.clear();
    m_reference = 0;
    m_referenceText.clear();
}

void GoldChartModel::setPrices(const QList<GoldPricePoint> &prices, bool buySell, GoldChartPeriod period,
                               const QString &language)
{
    clear();
    m_prices = prices;
    m_period = period;
    m_language = language;
    if (!prices.isEmpty()) {
        m_series = goldPriceSeries(prices, buySell);
        m_range = goldPriceRange(prices);
        m_intro = m_range;
        // A quarter of the height gives five rows: 39400 to 41400 has lines at 39400, 39900,
        // 40400, 40900 and 41400. The fallback of 1 is there because goldChartSteps returns
        // nothing for a step of 0.
        const double step = (m_range.maxY - m_range.minY) / 4;
        const QList<double> rows = goldChartSteps(m_range.minY, m_range.maxY, step > 0 ? step : 1);
        m_gridY = valuesOf(rows);
        for (double y : rows)
            m_leftLabels.append(label(y, goldRialText(y, language, m_translate)));
        // Step 1 from 0 lands on whole list positions, so x can index prices below. Beyond 1001
        // points goldChartSteps returns nothing, and the chart has no columns or bottom labels.
        const QList<double> columns = goldChartSteps(m_range.minX, m_range.maxX, 1);
        m_gridX = valuesOf(columns);
        for (double x : columns)
            m_bottomLabels.append(label(x, goldPriceAxisDate(prices.at(qsizetype(x)).date, period, language)));
    }
    Q_EMIT changed();
}

void GoldChartModel::setScores(const QList<GoldPricePoint> &scores, double price, const QString &language)
{
    clear();
    m_language = language;
    m_scoreSeries = goldScoreSeries(scores, price);
    if (!m_scoreSeries.isEmpty()) {
        const GoldScorePlot plot = goldScorePlot({m_scoreSeries}, price);
        m_series = plot.series;
        // Kept as members because tooltip needs the same bounds later to recognise the chart's
        // ends.
        m_highest = plot.highest;
        m_lowest = plot.lowest;
        m_range = goldScoreRange(m_highest, m_lowest, false);
        m_intro = goldScoreRange(m_highest, m_lowest, true);
        // Data far below the reference would open on an upside-down range.
        if (!(m_intro.minY < m_intro.maxY)) {
            m_intro.minY = m_range.minY;
            m_intro.maxY = m_range.maxY;
        }
        m_gridY = valuesOf(goldChartSteps(m_range.minY, m_range.maxY, goldScoreGridY(m_highest, m_lowest)));
        m_gridX = valuesOf(goldChartSteps(m_range.minX, m_range.maxX, goldScoreGridX(m_highest, m_lowest)));
        for (double x : goldChartSteps(m_range.minX, m_range.maxX, goldScoreLabelStep(m_highest))) {
            const QString text = goldScoreAxisDate(m_scoreSeries, x, m_highest, m_lowest, language);
            if (!text.isEmpty())
                m_bottomLabels.append(label(x, text));
        }
        m_reference = price;
        m_referenceText = goldRialText(price, language, m_translate);
        const QList<QPointF> &line = m_series.first();
        // The ends repeat the first and last score, so the loop skips them. goldScorePlot may have
        // dropped points, so the source is found through x rather than i.
        for (qsizetype i = 1; i + 1 < line.size(); ++i) {
            const QPointF p = line.at(i);
            const GoldPricePoint *source = nullptr;
            const qsizetype at = qsizetype(std::floor(p.x() + 1e-9));
            if (at >= 0 && at < m_scoreSeries.size() && m_scoreSeries.at(at).source)
                source = &*m_scoreSeries.at(at).source;
            const bool square = source && source->type && *source->type == QLatin1String("sell");
            m_dots.append(QVariantMap{{QStringLiteral("x"), p.x()},
                                      {QStringLiteral("y"), p.y()},
                                      {QStringLiteral("square"), square},
                                      {QStringLiteral("above"), p.y() >= price}});
        }
    }
    Q_EMIT changed();
}

// Linear and not clamped: in a view 200 wide showing [0, 4], x = 1 lands at 50 and x = 5 at 250,
// outside the view. An empty range maps to the left edge instead of dividing by zero.
double GoldChartModel::screenX(double x, double width, double from, double to) const
{
    if (!(to > from))
        return 0;
    return (x - from) / (to - from) * width;
}

// Screen y grows downwards, hence the subtraction from height: 25 in [0, 100] at height 200 gives
// 150. An empty range maps to the bottom edge.
double GoldChartModel::screenY(double y, double height, double from, double to) const
{
    if (!(to > from))
        return height;
    return height - (y - from) / (to - from) * height;
}

QVariantList GoldChartModel::screenPoints(int series, double width, double height, double minX, double maxX,
                                          double minY, double maxY) const
{
    QVariantList out;
    if (series < 0 || series >= m_series.size())
        return out;
    for (const QPointF &p : m_series.at(series))
        out.append(QPointF(screenX(p.x(), width, minX, maxX), screenY(p.y(), height, minY, maxY)));
    return out;
}

QVariantList GoldChartModel::bandPoints(double width, double height, double minX, double maxX, double minY,
                                        double maxY) const
{
    if (m_series.size() < 2)
        return {};
    QVariantList out = screenPoints(0, width, height, minX, maxX, minY, maxY);
    const QVariantList back = screenPoints(1, width, height, minX, maxX, minY, maxY);
    // Walking the second series backwards joins the two right-hand ends and leads back to the
    // start; two series of n points give 2n + 1 entries.
    for (auto it = back.crbegin(); it != back.crend(); ++it)
        out.append(*it);
    if (!out.isEmpty())
        out.append(out.first());
    return out;
}

QVariantList GoldChartModel::areaPoints(int series, double width, double height, double minX, double maxX,
                                        double minY, double maxY) const
{
    QVariantList out = screenPoints(series, width, height, minX, maxX, minY, maxY);
    if (out.isEmpty())
        return out;
    // Zero may lie outside [minY, maxY]; the closing edge then lies outside the view.
    const double zero = screenY(0, height, minY, maxY);
    const QPointF first = out.first().toPointF();
    const QPointF last = out.last().toPointF();
    out.append(QPointF(last.x(), zero));
    out.append(QPointF(first.x(), zero));
    out.append(first);
    return out;
}

// Compares distances on screen along the first series only; of two equally near points the earlier
// one wins.
int GoldChartModel::nearestIndex(double place, double width, double from, double to) const
{
    if (m_series.isEmpty() || m_series.first().isEmpty() || !(width > 0))
        return -1;
    const QList<QPointF> &line = m_series.first();
    int best = 0;
    double distance = -1;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const double d = std::fabs(screenX(line.at(i).x(), width, from, to) - place);
        if (distance < 0 || d < distance) {
            distance = d;
            best = int(i);
        }
    }
    return best;
}

double GoldChartModel::valueAt(int series, int index) const
{
    if (series < 0 || series >= m_series.size() || index < 0 || index >= m_series.at(series).size())
        return 0;
    return m_series.at(series).at(index).y();
}

// Takes an index into the drawn series, as nearestIndex returns it. At a score chart's ends the
// rule returns an empty list, which joins to an empty text. The current time stands in for a score
// without a date.
QString GoldChartModel::tooltip(int series, int index) const
{
    if (series < 0 || series >= m_series.size() || index < 0 || index >= m_series.at(series).size())
        return QString();
    const QPointF p = m_series.at(series).at(index);
    if (m_kind == Price)
        return goldPriceTooltip(m_prices, p.x(), p.y(), m_period, m_language, m_translate);
    return goldScoreTooltip(m_scoreSeries, p.x(), m_highest, m_lowest, m_language, m_translate,
                            QDateTime::currentDateTime())
        .join(QLatin1Char('\n'));
}

} // namespace zivra::gold
