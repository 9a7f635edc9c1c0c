#pragma once

// The gold charts' records: the period a chart is asked for, its points and
// the three series a chart reply carries.

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace zivra {

// In this order; the name travels as "chartFilter".
enum class GoldChartPeriod { hourly, daily, weekly, monthly, yearly };

QString goldChartPeriodName(GoldChartPeriod period);
std::optional<GoldChartPeriod> goldChartPeriodNamed(const QString &name);

// One point of a gold chart.
struct GoldPricePoint {
    double index = 0; // "identifier"
    std::optional<QDateTime> date;
    std::optional<double> amount;
    std::optional<double> buy;
    std::optional<double> sell;
    double avg = 0; // (sell + buy) / 2, negated for a typed side other than "buy"
    std::optional<QString> type;

    // With a period the date is read by its pattern and required. A point
    // without "identifier", or without a date of its period, reads as none.
    static std::optional<GoldPricePoint> fromJson(const QJsonObject &obj,
                                                  std::optional<GoldChartPeriod> period = std::nullopt);
};

struct GoldChartData {
    std::optional<QList<GoldPricePoint>> prices; // read with the asked period
    std::optional<QList<GoldPricePoint>> scores; // read without one
    // By period name, each list read with its period; a key that names no
    // period is left out.
    std::optional<QMap<QString, QList<GoldPricePoint>>> changes;
    // The keys of `changes` in the order the server wrote them (see
    // goldChangesOrder); empty when it is not known.
    QStringList changesOrder;

    static GoldChartData fromJson(const QJsonObject &obj, std::optional<GoldChartPeriod> period = std::nullopt);
};

// The periods of a reply's "charts" "changes" in the order its text
// writes them; empty when the text has none.
QStringList goldChangesOrder(const QString &replyText);

} // namespace zivra
