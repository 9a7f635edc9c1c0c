/*
 * Keeps a whole-number amount as digit text with an error message beside it, and spells the amount
 * out in the account's currency.
 */
#include "whole_amount_field.h"

#include "amount_in_words.h"
#include "amount_rules.h"
#include "formatting.h"

namespace zivra::cards {

// Filters character by character, so "12a3" gives "123" and a text without digits gives an empty
// string.
QString latinDigitsOf(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c.isDigit() && c.digitValue() >= 0)
            out += QChar(u'0' + c.digitValue());
    }
    return out;
}

void WholeAmountField::setText(const QString &typed)
{
    static const QString wholeOnly = QStringLiteral("Whole numbers only");
    bool point = false;
    const QString digits = keptWholeText(m_text, typed, &point);
    // A point leaves the earlier digits in place and just sets the message.
    if (point) {
        m_error = wholeOnly;
        return;
    }
    if (digits == m_text) {
        // Clears this one message; a different one set through setError stays while the digits are
        // unchanged.
        if (m_error == wholeOnly)
            m_error.clear(); // the point is gone from the field
        return;
    }
    m_text = digits;
    m_error.clear();
}

QString WholeAmountField::words(const std::optional<AccountId> &account, const CardLocale &locale) const
{
    bool whole = false;
    const qint64 value = m_text.toLongLong(&whole);
    // An empty text, or a number too large for 64 bits, fails the conversion and gives no words.
    if (!whole || value < 1 || !account)
        return {};
    const QString currency = locale.translate(currencyFullNameKey(account->value.value_or(QString())));
    return amountInWords(account->accountCurrency(), currency, m_text, locale.languageCode());
}

} // namespace zivra::cards
