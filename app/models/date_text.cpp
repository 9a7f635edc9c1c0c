/*
 * Parses and prints fixed date texts. Pattern-based work goes through one English locale, so the
 * user's language does not affect it, while ISO texts use Qt's own ISO format. Parsing gives no
 * value for empty or invalid text, so callers do not receive an invalid QDateTime.
 */
#include "date_text.h"

#include <QLocale>

namespace zivra {
namespace {

const QLocale &english()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

std::optional<QDateTime> parseWith(const QString &text, const QString &pattern)
{
    const QDateTime dt = english().toDateTime(text, pattern);
    if (!dt.isValid())
        return std::nullopt;
    return dt;
}

} // namespace

std::optional<QDateTime> parseServerDate(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    // The colon alone picks the pattern, so a time without seconds fails: "2024-01-05 10:30" gives
    // nothing.
    return parseWith(text, text.contains(QLatin1Char(':')) ? QStringLiteral("yyyy-MM-dd HH:mm:ss")
                                                           : QStringLiteral("yyyy-MM-dd"));
}

std::optional<QDateTime> parseIsoDateTime(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    if (!text.contains(QLatin1Char(':')))
        return parseWith(text, QStringLiteral("yyyy-MM-dd"));
    if (auto dt = parseWith(text, QStringLiteral("yyyy-MM-ddTHH:mm:ss")))
        return dt;
    // Server records sometimes carry milliseconds or a zone.
    const QDateTime iso = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Qt's ISO parser accepts more than is wanted here. The length check turns away
    // "2024-01-05T10:30" (16 characters) and also makes at(10) a valid index.
    if (!iso.isValid() || text.size() < 19 || text.at(10) != QLatin1Char('T'))
        return std::nullopt;
    return iso;
}

std::optional<QDateTime> readIsoDateTime(const QJsonValue &v)
{
    if (!v.isString())
        return std::nullopt;
    QString text = v.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // ISO 8601 allows a space for the "T".
    if (text.size() > 10 && text.at(10) == QLatin1Char(' '))
        text[10] = QLatin1Char('T');
    // Unlike parseIsoDateTime(), this sets no minimum length, so a time without seconds is
    // accepted.
    const QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid())
        return std::nullopt;
    return dt;
}

QString formatDateTime(const QDateTime &dt)
{
    return english().toString(dt, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString formatDate(const QDateTime &dt)
{
    return english().toString(dt, QStringLiteral("yyyy-MM-dd"));
}

QString formatDateTimeMinutes(const QDateTime &dt)
{
    return english().toString(dt, QStringLiteral("yyyy-MM-dd HH:mm"));
}

// For a UTC time Qt appends a "Z" after the milliseconds.
QString formatIsoDateTime(const QDateTime &dt)
{
    return dt.toString(Qt::ISODateWithMs);
}

} // namespace zivra
