#pragma once

// What a receipt page shows for one completed transaction, and the billers
// a customer registered.

#include "currency.h"
#include "identifiers.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zivra {

struct Receipt {
    std::optional<QString> id;
    std::optional<QString> title;
    std::optional<QString> referenceId;
    std::optional<QString> remittanceId;
    std::optional<IdValue> debitAccountId;
    std::optional<CurrencyAmount> amount;
    std::optional<CurrencyAmount> fee;
    std::optional<QString> receiverNumber;
    std::optional<QString> receiverName;
    std::optional<QString> bankCode;
    std::optional<QString> type;
    std::optional<QString> remarks;
    std::optional<QString> beneficiary;
    std::optional<QDateTime> date;
    // Two things the client adds from what it knows (the server's JSON
    // carries neither; the readers and writers leave them alone): what the
    // receiver gets where a network pays out another amount than the one
    // paid in, and the sender of money that came from someone else's
    // account (its number alone would read as a branch of this bank).
    std::optional<CurrencyAmount> payout;
    std::optional<QString> senderName;

    // Stores the fields as given; without a beneficiary, one is composed
    // from the receiver's name and number.
    static Receipt init(Receipt fields);
    static Receipt fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct BillerRegistration {
    std::optional<QString> nickName;
    std::optional<QString> billerStatus;
    std::optional<QString> relationshipNumber;
    std::optional<QString> billerId;
    std::optional<QString> categoryType;
    std::optional<QString> registrationDate;

    static BillerRegistration fromJson(const QJsonObject &obj);
    // A list of lists of billers, flattened in order.
    static std::optional<QList<BillerRegistration>> listFromNestedJson(const QJsonValue &v);
    QJsonObject toJson() const;
};

} // namespace zivra
