#pragma once
// Records of the transfer lookups: the limits of a kind of transfer and one
// entry of the server's bank list.

#include "currency.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zivra {

struct TransactionLimit {
    std::optional<QString> period;
    std::optional<CurrencyAmount> maxAmount;
    std::optional<qint64> maxCount;
    std::optional<CurrencyAmount> amount; // used in the period
    std::optional<qint64> count;

    static TransactionLimit fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct TransactionLimits {
    std::optional<CurrencyAmount> maxAmount;
    std::optional<CurrencyAmount> minAmount;
    QList<TransactionLimit> limits;

    static TransactionLimits fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct BankCode {
    std::optional<QString> value;       // the code a domestic payee stores
    std::optional<QString> bankCode;    // "BankCode": the code links and routes name a bank by
    std::optional<QString> bankType;    // "BankType": "LOCALBANK" or "WALLET"
    std::optional<QString> text;        // shown in bank pickers
    std::optional<QString> description;
    std::optional<QString> swiftCode;   // "SwiftCode"

    static BankCode fromJson(const QJsonObject &obj);
    // All six keys, "" for the unset ones.
    QJsonObject toJson() const;
    // A JSON array of entries; none for anything else.
    static std::optional<QList<BankCode>> listFromJson(const QJsonValue &v);
};

} // namespace zivra
