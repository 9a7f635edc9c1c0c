/*
 * Holds the input of the card form and checks it against the chosen kind. Errors stay hidden until
 * validate is first called; from then on each change of kind, name or number runs recheck, until
 * reset starts afresh.
 */
#include "add_card_form.h"

namespace zivra::cards {

AddCardForm::AddCardForm(std::function<QString(const QString &)> translate, QObject *parent)
    : QObject(parent)
    , m_translate(std::move(translate))
{
}

QStringList AddCardForm::kinds() const
{
    QStringList ids;
    for (const BillerCategory &kind : m_kinds)
        ids.append(kind.id.value_or(QString()));
    return ids;
}

// Null when there are no kinds, even though the index is 0. The pointer refers into m_kinds, so
// reset invalidates it.
const BillerCategory *AddCardForm::kind() const
{
    return m_kind >= 0 && m_kind < m_kinds.size() ? &m_kinds.at(m_kind) : nullptr;
}

int AddCardForm::numberLength() const
{
    const BillerCategory *current = kind();
    return current && current->subscriberLength ? *current->subscriberLength : 0;
}

void AddCardForm::selectKind(int index)
{
    if (index == m_kind || index < 0 || index >= m_kinds.size())
        return;
    m_kind = index;
    // The new kind's rules apply at once.
    if (numberLength() > 0 && m_number.size() > numberLength())
        m_number.truncate(numberLength());
    // Runs after the number is cut, so the error describes the number now shown.
    recheck();
    Q_EMIT changed();
}

void AddCardForm::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    recheck();
    Q_EMIT changed();
}

// Digits of other scripts become ASCII, so "٤٢" is stored as "42". The cut comes after filtering,
// so spaces and dashes do not use up the length.
void AddCardForm::setNumber(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit() && c.digitValue() >= 0)
            digits += QChar(u'0' + c.digitValue());
    }
    if (numberLength() > 0)
        digits.truncate(numberLength());
    if (digits == m_number) {
        Q_EMIT changed(); // the field drops what was no digit
        return;
    }
    m_number = digits;
    recheck();
    Q_EMIT changed();
}

void AddCardForm::reset(QList<BillerCategory> kinds)
{
    m_kinds = std::move(kinds);
    m_kind = 0;
    m_name.clear();
    m_number.clear();
    m_nameError.clear();
    m_numberError.clear();
    m_checked = false;
    Q_EMIT changed();
}

void AddCardForm::recheck()
{
    if (!m_checked)
        return;
    m_nameError = m_name.trimmed().isEmpty() ? m_translate(QStringLiteral("This field is required")) : QString();
    const BillerCategory *current = kind();
    const std::optional<RuleMessage> error = current ? addCardNumberError(m_number, *current) : std::nullopt;
    // The placeholder is filled after translation, because the untranslated text is the lookup
    // key.
    m_numberError = error ? m_translate(error->key).replace(QStringLiteral("%s0"), error->argument) : QString();
}

bool AddCardForm::validate()
{
    // Must be set before recheck, which otherwise returns without checking anything.
    m_checked = true;
    recheck();
    Q_EMIT changed();
    // Without a kind there is no number error, so the kind is tested separately.
    return kind() && m_nameError.isEmpty() && m_numberError.isEmpty();
}

} // namespace zivra::cards
