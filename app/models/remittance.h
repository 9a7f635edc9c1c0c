/*
 * Declares the records that carry transfer and claim data between JSON and typed fields. A
 * fromJson builds a record from an object, toJson writes it out, and the list pairs work on whole
 * lists, where an unset optional is kept apart from an empty list. Optional fields let a caller
 * tell a value that did not come from one that is zero or empty. OrvoMoneyTransfer is put together
 * from smaller records with their own conversions.
 */
#pragma once

// Remittances of the partner networks: the pass service, harvest claims and
// the Orvo network. Several of these services spell one key two ways; the
// first spelling present wins.

#include "identifiers.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zivra {

// Common base of the request records that a transaction flow carries.
struct RequestRecord {};

// The base has no virtual destructor, so deleting a record through a RequestRecord pointer is
// undefined; keep records by their own type.
struct PassTransfer : RequestRecord {
    std::optional<qint64> id;
    std::optional<QString> trackingCode;
    std::optional<AccountId> accountId;
    std::optional<CurrencyAmount> amount;
    std::optional<CurrencyAmount> fee;
    std::optional<QString> receiverPhone;
    std::optional<QDateTime> date;
    std::optional<QString> referenceId;
    std::optional<QString> type;
    std::optional<QString> senderAccount;
    std::optional<QString> senderName;
    std::optional<qint64> received;
    std::optional<qint64> refresh;
    std::optional<QString> remarks;
    // QList keeps its elements on the heap, so the struct can hold a list of its own type here; a
    // plain optional of PassTransfer would need the complete type and would not compile.
    std::optional<QList<PassTransfer>> transactions;

    static PassTransfer fromJson(const QJsonObject &obj);
    static std::optional<QList<PassTransfer>> listFromJson(const QJsonValue &v);
    static QJsonValue listToJson(const std::optional<QList<PassTransfer>> &list);
    QJsonObject toJson() const;
    // The send's body: the JSON with "debitAccountId" beside "accountId".
    QJsonObject toRequestJson() const;
    // The receive's body: the JSON with "creditAccountId" beside "accountId".
    QJsonObject toReceiveJson() const;
};

// The empty base counts as the first element in aggregate initialization, so a braced list that
// sets fields must start with {} before id.
struct HarvestClaim : RequestRecord {
    std::optional<qint64> id;
    std::optional<qint64> serviceCode;
    std::optional<QString> trackingCode;
    std::optional<AccountId> creditAccountId;
    std::optional<CurrencyAmount> amount;
    std::optional<QString> senderPhone;
    std::optional<QDateTime> date;
    std::optional<QString> referenceId;
    std::optional<QString> branchId;
    std::optional<QString> name;
    std::optional<QString> senderName;
    std::optional<QString> receiverName;

    static HarvestClaim fromJson(const QJsonObject &obj);
    static std::optional<QList<HarvestClaim>> listFromJson(const QJsonValue &v);
    static QJsonValue listToJson(const std::optional<QList<HarvestClaim>> &list);
    QJsonObject toJson() const;
};

struct OrvoPayinData {
    std::optional<QString> country_Code;
    std::optional<QString> amount_Type;
    std::optional<QString> payin_Currency_Code;
    std::optional<QString> payin_Amount;
    std::optional<QString> payout_Currency_Code;
    std::optional<QString> payout_Amount;
    std::optional<QString> party_Code;

    static OrvoPayinData fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
    // What the receiver gets; none without a payout amount or currency.
    std::optional<CurrencyAmount> payout() const;
};

struct OrvoTrxInfo {
    // A binary double cannot hold a value such as 0.10 exactly, so compare or add fees with
    // rounding in mind.
    std::optional<double> fee_Amount;
    std::optional<QString> fee_Currency_Code;

    static OrvoTrxInfo fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct OrvoPayinInfo {
    std::optional<QString> purpose;
    std::optional<QString> payin_Notes;
    std::optional<QString> message_to_Beneficiary;
    std::optional<QString> agent_Unique_Tracking_Code;
    std::optional<QString> relation_Code;
    std::optional<QString> puropose_Of_Remittance; // spelled so on the wire

    static OrvoPayinInfo fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

// NONE comes first and so is 0; inserting a name before ROUTED shifts the numbers of those after
// it.
enum class OrvoMoneyStatus { NONE, NEW, ONHOLD, AVAILABLE, SUSPENDED, CANCELED, AGED, PAID, RETURNED, ROUTED };

struct OrvoMoneyTransfer : RequestRecord {
    std::optional<QString> id;
    std::optional<QString> productCode;
    std::optional<OrvoPayinData> payinData;
    std::optional<OrvoTrxInfo> trxInfo;
    std::optional<OrvoPayinInfo> payinInfo;
    std::optional<QJsonObject> senderInfo;
    std::optional<QJsonObject> receiverInfo;
    std::optional<QString> refNo;
    std::optional<QString> type;
    OrvoMoneyStatus status = OrvoMoneyStatus::NONE;
    // Not optional: a record made in code carries 1 until it is changed, so this field cannot show
    // that a value was absent.
    qint64 checkEnabled = 1;
    std::optional<QDateTime> createdAt;

    static OrvoMoneyTransfer fromJson(const QJsonObject &obj);
    static std::optional<QList<OrvoMoneyTransfer>> listFromJson(const QJsonValue &v);
    static QJsonValue listToJson(const std::optional<QList<OrvoMoneyTransfer>> &list);
    QJsonObject toJson() const;
};

} // namespace zivra
