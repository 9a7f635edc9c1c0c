/*
 * Turns the switch's date texts into local times, trying the compact form before the ISO form. A
 * text that fits neither form gives no date, and entryDateText then shows it unchanged.
 */
#include "switch_dates.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace zivra::bills {

std::optional<QDateTime> parseSwitchIsoDate(const QString &text)
{
    static const QRegularExpression iso(QStringLiteral(
        "^([+-]?\\d{4,6})-?(\\d\\d)-?(\\d\\d)"
        "(?:[ T](\\d\\d)(?::?(\\d\\d)(?::?(\\d\\d)(?:[.,](\\d+))?)?)?"
        "( ?[zZ]| ?([-+])(\\d\\d)(?::?(\\d\\d))?)?)?$"));
    const QRegularExpressionMatch m = iso.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    int ms = 0;
    // Padded, then cut to milliseconds: "5" gives 500 and "1234567" gives 123.
    if (!m.captured(7).isEmpty())
        ms = (m.captured(7) + QStringLiteral("00")).left(3).toInt();
    // Time parts that are absent read as 0, so "2024-05-01 14" means 14:00:00.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
    if (!time.isValid())
        return std::nullopt;
    const QString zone = m.captured(8).trimmed();
    if (zone.isEmpty())
        return QDateTime(date, time);
    // "Z" leaves the sign group empty and the offset at 0; "+03:00" gives 10800 seconds.
    int offset = 0;
    if (!m.captured(9).isEmpty()) {
        offset = m.captured(10).toInt() * 3600 + m.captured(11).toInt() * 60;
        if (m.captured(9) == QLatin1String("-"))
            offset = -offset;
    }
    return QDateTime(date, time, QTimeZone(offset)).toLocalTime();
}

std::optional<QDateTime> parseCompactDate(const QString &text)
{
    if (text.size() < 8)
        return std::nullopt;
    // "20240501143000" is read as "20240501T143000".
    return parseSwitchIsoDate(text.left(8) + QLatin1Char('T') + text.mid(8));
}

std::optional<QDateTime> parseEntryDate(const QString &text)
{
    if (auto compact = parseCompactDate(text))
        return compact;
    // Also catches a bare "20240501", which the compact form rejects because no hour follows its
    // "T".
    return parseSwitchIsoDate(text);
}

QString entryDateText(const QString &text)
{
    const auto date = parseEntryDate(text);
    return date ? date->toString(QStringLiteral("yyyy-MM-dd HH:mm")) : text;
}

} // namespace zivra::bills
