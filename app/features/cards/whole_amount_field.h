#pragma once

// The whole-number amount field of the invoice and merchant pages: digits
// only, shown in words in the chosen account's currency.

#include "card_services.h"

#include "identifiers.h"

#include <QString>

#include <optional>

namespace zivra::cards {

class WholeAmountField
{
public:
    QString text() const { return m_text; }
    // Digits of both kinds are kept as Latin digits; anything else is
    // refused whole (a point with a message); new digits clear the error.
    void setText(const QString &typed);
    QString error() const { return m_error; }
    void setError(const QString &error) { m_error = error; }
    // The amount in words; empty unless it is at least 1 and an account is
    // chosen.
    QString words(const std::optional<AccountId> &account, const CardLocale &locale) const;

private:
    QString m_text;
    QString m_error;
};

// Digits of any script as Latin digits; everything else is dropped.
QString latinDigitsOf(const QString &text);

} // namespace zivra::cards
