#pragma once

#include "currency.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace zivra {

// The server's identifier object: the form shown and the raw value.
struct IdValue {
    std::optional<QString> displayValue;
    std::optional<QString> value;

    static IdValue fromJson(const QJsonObject &obj);
    // Both keys always, null when empty.
    QJsonObject toJson() const;
};

// An account identifier. Its number carries the branch, currency and
// account-type codes at fixed positions. balance and label are set on
// loaded accounts and never travel in JSON.
struct AccountId : IdValue {
    std::optional<CurrencyAmount> balance;
    std::optional<QString> label;

    static AccountId fromJson(const QJsonObject &obj);
    // A text is the number itself; an object is read as an identifier.
    static std::optional<AccountId> fromJsonOrString(const QJsonValue &v);
    static std::optional<AccountId> fromJsonObject(const QJsonValue &v);

    AccountId copyWith(const std::optional<QString> &newValue = std::nullopt,
                       const std::optional<QString> &newDisplayValue = std::nullopt) const;

    QString branchCode() const;      // characters 0-2
    QString accountCurrency() const; // characters 10-12
    QString typeCode() const;        // characters 13-16, or 3-6 for 16-character numbers
    QString displayText() const;
};

// Readers of an identifier member that must be an object.
std::optional<IdValue> readIdValue(const QJsonValue &v);

QString accountCurrency(const AccountId &id);
bool isGoldAccountId(const AccountId &id);

} // namespace zivra
