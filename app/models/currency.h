#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace zivra {

// One row of the built-in currency table.
struct CurrencyInfo {
    int index = 0;
    QString code;
    int normalDecimals = 2; // amounts above 0.0099 and zero
    int smallDecimals = 6;  // every other amount

    QJsonObject toJson() const { return QJsonObject{{QStringLiteral("name"), code}}; }
    bool operator==(const CurrencyInfo &o) const { return code == o.code; }
};

const QList<CurrencyInfo> &currencyTable();
std::optional<CurrencyInfo> findCurrency(const std::optional<QString> &code);

struct CurrencyAmount {
    std::optional<double> amount;
    QString currency = QStringLiteral("YER");
    std::optional<double> status;

    static CurrencyAmount fromJson(const QJsonObject &obj);
    // "amount" rounded to the display decimals (0 when absent), "currency"
    // and "status" only when set.
    QJsonObject toJson() const;

    // English digit grouping with the currency's decimals; a trailing ".00"
    // is dropped.
    QString formatted() const;
    double amountValue() const;
};

std::optional<CurrencyAmount> readCurrencyAmount(const QJsonValue &v);

struct ExchangeRate {
    std::optional<QString> name;
    std::optional<CurrencyAmount> debitRate;
    std::optional<CurrencyAmount> creditRate;
    std::optional<CurrencyAmount> amountRate;
    std::optional<CurrencyAmount> debitAmount;
    std::optional<QList<ExchangeRate>> rates;

    static ExchangeRate fromJson(const QJsonObject &obj);
    static std::optional<QList<ExchangeRate>> listFromJson(const QJsonValue &v);
    QJsonObject toJson() const;
};

} // namespace zivra
