#pragma once

// Fixed date texts of the bank's interfaces. All use English digits and
// separators whatever the interface language.

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace zivra {

// "yyyy-MM-dd", or "yyyy-MM-dd HH:mm:ss" when the text holds a colon.
std::optional<QDateTime> parseServerDate(const QString &text);
// "yyyy-MM-dd", or "yyyy-MM-ddTHH:mm:ss" when the text holds a colon; a
// fraction of seconds or a zone after the seconds is accepted as ISO 8601.
std::optional<QDateTime> parseIsoDateTime(const QString &text);
// An ISO 8601 date-time as records read it ("date" keys and the like).
std::optional<QDateTime> readIsoDateTime(const QJsonValue &v);

QString formatDateTime(const QDateTime &dt);        // yyyy-MM-dd HH:mm:ss
QString formatDate(const QDateTime &dt);            // yyyy-MM-dd
QString formatDateTimeMinutes(const QDateTime &dt); // yyyy-MM-dd HH:mm
QString formatIsoDateTime(const QDateTime &dt);     // yyyy-MM-ddTHH:mm:ss.zzz

} // namespace zivra
