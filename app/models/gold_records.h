#pragma once

// The gold withdrawal order and the money-claim receiving area, with the
// record-level rules of the gold pages.

#include "currency.h"
#include "identifiers.h"
#include "user_profile.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zivra {

// An order to withdraw physical gold (list under "orders" of "switch/gold").
struct GoldWithdrawalRequest {
    std::optional<QString> id;
    std::optional<AccountId> debitAccountId;
    std::optional<CurrencyAmount> amount;
    std::optional<QString> remarks;
    std::optional<QString> status;
    std::optional<QString> branchId;
    std::optional<QDateTime> date;
    QList<GoldWithdrawalRequest> orders; // a day group's orders, display only

    static GoldWithdrawalRequest fromJson(const QJsonObject &obj);
    static QList<GoldWithdrawalRequest> listFromJson(const QJsonArray &list);
    // The body the withdrawal form posts: the set keys among id,
    // debitAccountId, amount, remarks and branchId.
    QJsonObject toJson() const;
};

// A receiving area of the money claim.
struct HarvestOption {
    std::optional<qint64> id;
    std::optional<QString> name;

    static HarvestOption fromJson(const QJsonObject &obj);
    // A reply that is a JSON list gives its options; anything else none.
    static QList<HarvestOption> listFromJsonText(const QByteArray &text);
    QJsonObject toJson() const; // {"id", "name"}
};

// The placeholder gold account number of a karat ("21G", "24G").
QString goldPlaceholderAccountNumber(const QString &karat);
// The linked account offered to a signed-in user who is not a customer.
QString nonCustomerLinkedAccountNumber();

// True when the user's roles lack "Customer"; no profile or no roles counts
// as a customer.
bool isNonCustomerUser(const std::optional<UserProfile> &profile);

} // namespace zivra
