#pragma once

// Gifts to payees or groups, gift requests, and the sharing block that turns
// a transfer, account, gift or gift request into a link or QR code.

#include "currency.h"
#include "identifiers.h"
#include "payee.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace zivra {

enum class GiftType { friday, eidAlfitr, eidAladha, engagement, success, other };
enum class SharingType { transfer, account, gift, giftRequest, none };

QString giftTypeName(GiftType t);
QString sharingTypeName(SharingType t);
// Absent for an absent or null value; none for a name that matches nothing.
std::optional<SharingType> readSharingType(const QJsonValue &v);

struct Sharing {
    std::optional<QString> id;
    std::optional<SharingType> sharingType;
    std::optional<QJsonObject> data;
    std::optional<QString> txnToken; // "txn_token"

    static Sharing fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct GiftDetails {
    std::optional<qint64> id;
    std::optional<CurrencyAmount> amount;
    std::optional<GiftType> type;
    std::optional<QString> partyName;
    std::optional<QString> remarks;
    std::optional<QDateTime> createdAt;
    std::optional<Payee> payee;
    std::optional<Sharing> sharing;
    std::optional<QString> status;
    std::optional<PayeeGroup> group;
    std::optional<IdValue> debitAccountId;
    std::optional<QString> externalReferenceId; // read only

    static GiftDetails fromJson(const QJsonObject &obj);
    static std::optional<QList<GiftDetails>> listFromJson(const QJsonValue &v);
    QJsonObject toJson() const;
};

struct Gift {
    std::optional<QString> id;
    std::optional<QString> groupId;
    std::optional<PayeeGroup> group;
    std::optional<AccountId> debitAccountId;
    std::optional<QDateTime> date;
    std::optional<QDateTime> atDate; // the scheduled time
    std::optional<CurrencyAmount> amount;
    std::optional<QString> remarks;
    std::optional<GiftType> type;
    std::optional<qint64> status;
    std::optional<QList<GiftDetails>> payees;
    std::optional<QList<GiftDetails>> transactions;
    QList<Gift> dayItems; // the gifts of one day when a history groups by date
    bool expanded = false;
    bool selected = false;
    std::optional<QString> giftRequestId; // written only: the request this gift answers

    static Gift fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct GiftRequest {
    std::optional<qint64> id;
    std::optional<QString> rn;
    std::optional<QString> partyName;
    std::optional<QString> partyPhone;
    std::optional<QString> remarks;
    std::optional<CurrencyAmount> amount;
    std::optional<IdValue> sender;
    std::optional<GiftType> type;
    std::optional<qint64> status;
    std::optional<QDateTime> date;
    std::optional<Gift> gift;
    std::optional<Sharing> sharing;

    static GiftRequest fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

} // namespace zivra
