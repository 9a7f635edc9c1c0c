/*
 * Holds the two dates as texts and turns them into days on demand through dayOf(). Picking a day
 * writes the text and removes that field's error, while validate() sets both errors afresh.
 * Changes to the texts or errors are announced by the one signal, changed().
 */
#include "statement_period.h"

#include "date_text.h"

#include <QLocale>

namespace zivra::cards {

std::optional<QDate> StatementPeriod::dayOf(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const std::optional<QDateTime> read = parseServerDate(text);
    if (!read || !read->date().isValid())
        return std::nullopt;
    return read->date();
}

QDate StatementPeriod::initialDay(const QString &field, const QDate &today) const
{
    // Any field name other than "start" means the end date, here and in setPicked().
    const std::optional<QDate> day = field == QLatin1String("start") ? from() : to();
    return day.value_or(today);
}

void StatementPeriod::setPicked(const QString &field, const QDate &day)
{
    if (!day.isValid())
        return;
    // The C locale keeps the digits and the format the same whatever language the customer uses.
    const QString text = QLocale::c().toString(day, QStringLiteral("yyyy-MM-dd"));
    if (field == QLatin1String("start")) {
        m_from = text;
        m_fromError.clear();
    } else {
        m_to = text;
        m_toError.clear();
    }
    Q_EMIT changed();
}

void StatementPeriod::clear()
{
    m_from.clear();
    m_to.clear();
    m_fromError.clear();
    m_toError.clear();
    Q_EMIT changed();
}

bool StatementPeriod::validate()
{
    const QString required = QStringLiteral("This field is required");
    m_fromError = m_from.isEmpty() ? required : QString();
    m_toError = m_to.isEmpty() ? required : QString();
    Q_EMIT changed();
    return m_fromError.isEmpty() && m_toError.isEmpty();
}

} // namespace zivra::cards
