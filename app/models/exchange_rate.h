#pragma once

// A quote between two accounts of the customer and its conversion rule.

#include "currency.h"
#include "identifiers.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace zivra {

// A quote between two accounts. The caller sets the amount and the two
// identifiers; the quote reply fills the rest (readReply), never those three.
struct ExchangeRate {
    std::optional<CurrencyAmount> amount;
    std::optional<AccountId> debitAccountId;
    std::optional<AccountId> creditAccountId;
    std::optional<QString> area;
    std::optional<QString> name; // "branch", else "name"
    std::optional<QString> createdAt; // "created_at"
    std::optional<CurrencyAmount> debitRate;
    std::optional<CurrencyAmount> creditRate;
    std::optional<CurrencyAmount> amountRate; // "rate"
    std::optional<CurrencyAmount> debitAmount; // "total"
    std::optional<QList<ExchangeRate>> rates;

    static ExchangeRate fromJson(const QJsonObject &obj);
    static std::optional<QList<ExchangeRate>> listFromJson(const QJsonValue &v);
    // Fills the reply's fields into this quote, keeping amount and identifiers.
    void readReply(const QJsonObject &obj);
    QJsonObject toJson() const;

    QString debitCurrency() const;
    QString creditCurrency() const;

    // The amount (the quote's own when none is given) converted between the
    // two accounts; side "debit" or "credit" picks the fallback rate for an
    // amount in neither account's currency. An empty amount (no value, no
    // currency) when the quote has no usable rate.
    CurrencyAmount convert(const std::optional<CurrencyAmount> &amount = std::nullopt,
                           const QString &side = QString()) const;
    // As convert; without a given amount the result is kept as the total.
    CurrencyAmount convertedAmount(const std::optional<CurrencyAmount> &amount = std::nullopt,
                                   const QString &side = QString());

    // The quote's amount seen from the debit or the credit account.
    std::optional<CurrencyAmount> debitSideAmount() const;
    std::optional<CurrencyAmount> creditSideAmount() const;
};

} // namespace zivra
