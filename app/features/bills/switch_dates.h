#pragma once

// Date texts of the top-up switch: compact ("20240115" then the time
// digits) or ISO 8601.

#include <QDateTime>
#include <QString>

#include <optional>

namespace zivra::bills {

// An ISO 8601 date-time, dashes and colons optional ("2024-01-15T12:30",
// "20240115T123000Z"); the time may be left out only with its separator.
std::optional<QDateTime> parseSwitchIsoDate(const QString &text);
// The first eight characters, a "T", then the rest, read as ISO 8601; an
// empty, too short or unreadable text gives none.
std::optional<QDateTime> parseCompactDate(const QString &text);
// A bill entry's date: compact first, then the whole text as ISO 8601.
std::optional<QDateTime> parseEntryDate(const QString &text);
// "yyyy-MM-dd HH:mm" when the text reads as a date, else the text itself.
QString entryDateText(const QString &text);

} // namespace zivra::bills
