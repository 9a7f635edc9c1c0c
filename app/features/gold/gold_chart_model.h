// One chart as its view draws it: the series, the ranges (the opening one
// and the settled one), the grid, the axis labels, the dots and the
// tooltips, prepared from a state's price or score points by the chart
// rules. The view maps values to its size through screenX/screenY.
#pragma once

#include "gold_chart_rules.h"

#include <QObject>
#include <QPointF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace zivra::gold {

class GoldChartModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the gold chart sections")
    Q_PROPERTY(bool empty READ empty NOTIFY changed FINAL)
    Q_PROPERTY(bool isScore READ isScore CONSTANT FINAL)
    Q_PROPERTY(int seriesCount READ seriesCount NOTIFY changed FINAL)
    Q_PROPERTY(double minX READ minX NOTIFY changed FINAL)
    Q_PROPERTY(double maxX READ maxX NOTIFY changed FINAL)
    Q_PROPERTY(double minY READ minY NOTIFY changed FINAL)
    Q_PROPERTY(double maxY READ maxY NOTIFY changed FINAL)
    // The range the view opens with before it settles on the one above.
    Q_PROPERTY(double introMinX READ introMinX NOTIFY changed FINAL)
    Q_PROPERTY(double introMaxX READ introMaxX NOTIFY changed FINAL)
    Q_PROPERTY(double introMinY READ introMinY NOTIFY changed FINAL)
    Q_PROPERTY(double introMaxY READ introMaxY NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList gridX READ gridX NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList gridY READ gridY NOTIFY changed FINAL)
    // {at, text}: the bottom labels at x, the left labels at y.
    Q_PROPERTY(QVariantList bottomLabels READ bottomLabels NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList leftLabels READ leftLabels NOTIFY changed FINAL)
    // The score chart's reference (today's price of one unit) and its label.
    Q_PROPERTY(double reference READ reference NOTIFY changed FINAL)
    Q_PROPERTY(QString referenceText READ referenceText NOTIFY changed FINAL)
    // {x, y, square, above}: the score dots (not on a series' ends).
    Q_PROPERTY(QVariantList dots READ dots NOTIFY changed FINAL)

public:
    enum Kind { Price, Score };
    using TranslateText = std::function<QString(const QString &)>;

    GoldChartModel(Kind kind, TranslateText translate, QObject *parent = nullptr);

    void setPrices(const QList<GoldPricePoint> &prices, bool buySell, GoldChartPeriod period, const QString &language);
    void setScores(const QList<GoldPricePoint> &scores, double price, const QString &language);

    bool empty() const { return m_series.isEmpty(); }
    bool isScore() const { return m_kind == Score; }
    int seriesCount() const { return int(m_series.size()); }
    const QList<QList<QPointF>> &series() const { return m_series; }
    GoldChartRange range() const { return m_range; }
    GoldChartRange introRange() const { return m_intro; }
    double minX() const { return m_range.minX; }
    double maxX() const { return m_range.maxX; }
    double minY() const { return m_range.minY; }
    double maxY() const { return m_range.maxY; }
    double introMinX() const { return m_intro.minX; }
    double introMaxX() const { return m_intro.maxX; }
    double introMinY() const { return m_intro.minY; }
    double introMaxY() const { return m_intro.maxY; }
    QVariantList gridX() const { return m_gridX; }
    QVariantList gridY() const { return m_gridY; }
    QVariantList bottomLabels() const { return m_bottomLabels; }
    QVariantList leftLabels() const { return m_leftLabels; }
    double reference() const { return m_reference; }
    QString referenceText() const { return m_referenceText; }
    QVariantList dots() const { return m_dots; }

    // A value's place in a view `size` wide (or high) showing [from, to];
    // y grows upwards.
    Q_INVOKABLE double screenX(double x, double width, double from, double to) const;
    Q_INVOKABLE double screenY(double y, double height, double from, double to) const;
    // The series' points placed in the view.
    Q_INVOKABLE QVariantList screenPoints(int series, double width, double height, double minX, double maxX,
                                          double minY, double maxY) const;
    // The band between the first two series (buy above, sell back): one
    // closed outline; none with fewer than two series.
    Q_INVOKABLE QVariantList bandPoints(double width, double height, double minX, double maxX, double minY,
                                        double maxY) const;
    // The series closed along y = 0 (its area down, or up, to zero).
    Q_INVOKABLE QVariantList areaPoints(int series, double width, double height, double minX, double maxX,
                                        double minY, double maxY) const;
    // The point index nearest to a place of the view; -1 without points.
    Q_INVOKABLE int nearestIndex(double place, double width, double from, double to) const;
    // The value of a series at an index (0 outside).
    Q_INVOKABLE double valueAt(int series, int index) const;
    // The tooltip at a point index, its lines joined by line breaks; empty
    // where none is shown (a score chart's ends).
    Q_INVOKABLE QString tooltip(int series, int index) const;

Q_SIGNALS:
    void changed();

private:
    void clear();

    Kind m_kind;
    TranslateText m_translate;
    QList<QList<QPointF>> m_series;
    QList<GoldPricePoint> m_prices;
    QList<GoldScorePoint> m_scoreSeries;
    GoldChartPeriod m_period = GoldChartPeriod::weekly;
    QString m_language;
    QPointF m_highest;
    QPointF m_lowest;
    GoldChartRange m_range;
    GoldChartRange m_intro;
    QVariantList m_gridX;
    QVariantList m_gridY;
    QVariantList m_bottomLabels;
    QVariantList m_leftLabels;
    double m_reference = 0;
    QString m_referenceText;
    QVariantList m_dots;
};

} // namespace zivra::gold
