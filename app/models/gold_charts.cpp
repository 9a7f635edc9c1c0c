/*
 * Reads gold price charts from JSON into lists of points, and recovers the order in which a reply
 * listed its change series. GoldChartData::fromJson passes each series to pointsOf, which builds
 * the points one by one and drops those that cannot be read. The period decides how a point's date
 * text is parsed: prices use the caller's period, each change series the one its key names, and
 * scores none. As the parsed map sorts its keys, goldChangesOrder works on the reply text instead.
 */
#include "gold_charts.h"

#include "ordered_json.h"

#include "date_text.h"
#include "json_fields.h"

#include <QJsonArray>

#include <array>

namespace zivra {

namespace {

using json::at;

// Must stand in the order of GoldChartPeriod, since a name's index is cast to the enum and back.
constexpr std::array<const char *, 5> kPeriodNames{"hourly", "daily", "weekly", "monthly", "yearly"};

std::optional<QDateTime> dateOfPeriod(const QString &text, GoldChartPeriod period)
{
    QString pattern;
    QString value = text;
    switch (period) {
    case GoldChartPeriod::hourly:
        pattern = QStringLiteral("yyyy-MM-dd HH");
        break;
    case GoldChartPeriod::daily:
        pattern = QStringLiteral("yyyy-MM-dd");
        break;
    case GoldChartPeriod::weekly:
        // The week's first day, whatever follows it.
        value = text.section(QLatin1Char(' '), 0, 0);
        pattern = QStringLiteral("yyyy-MM-dd");
        break;
    case GoldChartPeriod::monthly:
        pattern = QStringLiteral("yyyy-MM");
        break;
    case GoldChartPeriod::yearly:
        pattern = QStringLiteral("yyyy");
        break;
    }
    // The whole text has to fit the pattern, so an hourly "2024-05-01 13:00" is refused while
    // "2024-05-01 13" reads. Parts the pattern lacks take their lowest value: a monthly "2024-05"
    // becomes 1 May at midnight.
    const QDateTime dt = QDateTime::fromString(value, pattern);
    if (!dt.isValid())
        return std::nullopt;
    return dt;
}

// A value that is not an array gives none, while an array without a usable point gives an empty
// list. Unreadable entries are skipped, so the result can be shorter than the array.
std::optional<QList<GoldPricePoint>> pointsOf(const QJsonValue &v, std::optional<GoldChartPeriod> period)
{
    if (!v.isArray())
        return std::nullopt;
    QList<GoldPricePoint> out;
    for (const QJsonValue &e : v.toArray()) {
        if (!e.isObject())
            continue;
        if (auto p = GoldPricePoint::fromJson(e.toObject(), period))
            out.append(*p);
    }
    return out;
}

} // namespace

QString goldChartPeriodName(GoldChartPeriod period)
{
    return QString::fromLatin1(kPeriodNames[std::size_t(period)]);
}

std::optional<GoldChartPeriod> goldChartPeriodNamed(const QString &name)
{
    for (std::size_t i = 0; i < kPeriodNames.size(); ++i) {
        if (name == QLatin1String(kPeriodNames[i]))
            return GoldChartPeriod(i);
    }
    return std::nullopt;
}

std::optional<GoldPricePoint> GoldPricePoint::fromJson(const QJsonObject &obj, std::optional<GoldChartPeriod> period)
{
    const std::optional<double> index = json::numberFromText(at(obj, "identifier"));
    if (!index)
        return std::nullopt;
    GoldPricePoint p;
    p.index = *index;
    const QString dateText = json::textForm(at(obj, "date")).value_or(QString());
    // With a period the date is required and a bad one drops the point; without one the point is
    // kept even if undated.
    if (period) {
        p.date = dateOfPeriod(dateText, *period);
        if (!p.date)
            return std::nullopt;
    } else if (!dateText.isEmpty()) {
        p.date = parseServerDate(dateText);
    }
    p.amount = json::numberFromText(at(obj, "amount"));
    p.buy = json::numberFromText(at(obj, "buy"));
    p.sell = json::numberFromText(at(obj, "sell"));
    // A missing side counts as 0: buy 98 and sell 102 give 100, but sell 102 alone gives 51.
    p.avg = (p.sell.value_or(0) + p.buy.value_or(0)) / 2;
    p.type = json::text(at(obj, "type"));
    // Only a typed side other than a purchase plots below zero; an untyped
    // price point keeps its positive average.
    if (p.type && *p.type != QLatin1String("buy"))
        p.avg = -p.avg;
    return p;
}

GoldChartData GoldChartData::fromJson(const QJsonObject &obj, std::optional<GoldChartPeriod> period)
{
    GoldChartData d;
    d.prices = pointsOf(at(obj, "prices"), period);
    d.scores = pointsOf(at(obj, "scores"), std::nullopt);
    const QJsonValue changes = at(obj, "changes");
    if (changes.isObject()) {
        QMap<QString, QList<GoldPricePoint>> out;
        const QJsonObject map = changes.toObject();
        for (auto it = map.begin(); it != map.end(); ++it) {
            const std::optional<GoldChartPeriod> named = goldChartPeriodNamed(it.key());
            if (!named)
                continue;
            // The key's own period parses the dates, not the period argument. A known key whose
            // value is not an array still gets an entry, with an empty list.
            out.insert(it.key(), pointsOf(it.value(), named).value_or(QList<GoldPricePoint>()));
        }
        d.changes = out;
    }
    return d;
}

namespace {

// The text of a top-level member of an object text; "" when it has none.
QString memberText(const QString &objectText, const QString &key)
{
    for (const auto &[name, value] : json::objectMembersInOrder(objectText)) {
        if (name == key)
            return value;
    }
    return {};
}

} // namespace

QStringList goldChangesOrder(const QString &replyText)
{
    // Steps from the reply to "charts" and then to "changes", handing on each member's raw text.
    // The keys are not checked against the period names, so the result can hold ones that fromJson
    // skipped.
    return json::objectKeysInOrder(memberText(memberText(replyText, QStringLiteral("charts")), QStringLiteral("changes")));
}

} // namespace zivra
