/*
 * Reads, writes and submits the text of the date and time fields, and supplies the moment their
 * pickers start from. A pick puts its text in m_text and signals it, but the item keeps its former
 * value until save copies the text over. The value and submit maps read only the item, so a save
 * has to come first for them to show a pick.
 */
#include "date_time_elements.h"

#include "digit_formatters.h"
#include "json_fields.h"

namespace zivra::forms {

namespace {
std::function<QDateTime()> &clockHook()
{
    // A local static is made on the first call, so the clock can be set at any point of the
    // start-up.
    static std::function<QDateTime()> clock;
    return clock;
}
} // namespace

void setFormClock(std::function<QDateTime()> clock) { clockHook() = std::move(clock); }

QDateTime formNow()
{
    const auto &clock = clockHook();
    // An empty function means the system clock, so setFormClock({}) ends the use of a replaced
    // one.
    return clock ? clock() : QDateTime::currentDateTime();
}

std::optional<QDate> readFormDate(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const bool withTime = text.contains(QLatin1Char(':'));
    const QDateTime parsed = QDateTime::fromString(
        text, withTime ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd"));
    // A day that is not in the calendar, such as 2024-02-30, gives none.
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.date();
}

std::optional<QTime> readFormTime(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QTime parsed = QTime::fromString(latinDigits(text).trimmed(), QStringLiteral("HH:mm"));
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

QString writeFormTime(const QTime &time)
{
    // Both numbers are padded to two places: 9 and 5 give "09:05", which readFormTime can read
    // back.
    return QStringLiteral("%1:%2").arg(time.hour(), 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

// --- date --------------------------------------------------------------------

bool DateElement::parse(const QJsonObject &obj, QString *badKey)
{
    if (!FormElement::parse(obj, badKey))
        return false;
    if (m_item.value && !m_item.value->isString()) {
        // A key that is already named is kept.
        if (badKey && badKey->isEmpty())
            *badKey = QStringLiteral("value");
        return false;
    }
    m_text = m_item.valueText();
    return true;
}

QDate DateElement::pickerStart() const
{
    // The field's text comes first because a pick that is not yet saved is only there.
    if (const auto d = readFormDate(m_text))
        return *d;
    if (const auto d = readFormDate(m_item.valueText()))
        return *d;
    return formNow().date();
}

// In 2024 the range runs from 1924-01-01 to 2034-01-01; it moves with the clock.
QDate DateElement::firstDate() const { return QDate(formNow().date().year() - 100, 1, 1); }
QDate DateElement::lastDate() const { return QDate(formNow().date().year() + 10, 1, 1); }

void DateElement::pick(const QDate &date)
{
    if (!date.isValid())
        return;
    m_text = date.toString(QStringLiteral("yyyy-MM-dd"));
    Q_EMIT itemChanged();
    Q_EMIT changed(m_text);
}

void DateElement::save() { m_item.value = QJsonValue(m_text); }

QJsonObject DateElement::valueMap() const
{
    if (!m_item.value)
        return {};
    // An unset value gives no entry at all, while a set value that yields no date goes out as null
    // under its key.
    const auto date = submittedDate(m_item.valueText());
    return QJsonObject{{m_item.idKey(), date ? QJsonValue(*date) : QJsonValue(QJsonValue::Null)}};
}

QJsonObject DateElement::submitMap() const
{
    if (!m_item.value)
        return {};
    const auto date = submittedDate(m_item.valueText());
    return nestedEntries({{m_item.nameKey(), date ? QJsonValue(*date) : QJsonValue(QJsonValue::Null)}}, false);
}

// --- time --------------------------------------------------------------------

QVariantMap TimeElement::pickerStart() const
{
    QTime start = formNow().time();
    if (const auto t = readFormTime(m_text))
        start = *t;
    else if (const auto t = readFormTime(m_item.valueText()))
        start = *t;
    return {{QStringLiteral("hour"), start.hour()}, {QStringLiteral("minute"), start.minute()}};
}

void TimeElement::pick(int hour, int minute)
{
    // QTime is invalid outside 0 to 23 and 0 to 59, so a pick of 24:00 leaves the text as it was.
    const QTime time(hour, minute);
    if (!time.isValid())
        return;
    m_text = writeFormTime(time);
    Q_EMIT itemChanged();
    Q_EMIT changed(m_text);
}

// An empty text is saved as an empty string, not as an unset value, so the maps then include the
// field.
void TimeElement::save() { m_item.value = QJsonValue(m_text); }

QJsonObject TimeElement::valueMap() const
{
    if (!m_item.value)
        return {};
    return QJsonObject{{m_item.idKey(), *m_item.value}};
}

QJsonObject TimeElement::submitMap() const
{
    if (!m_item.value)
        return {};
    return nestedEntries({{m_item.nameKey(), *m_item.value}}, false);
}

} // namespace zivra::forms
