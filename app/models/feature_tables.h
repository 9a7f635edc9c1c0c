#pragma once

// Small fixed tables and lookups that feature controllers use when they
// start: requestable bank services, the fund-transfer history's payment
// type, a loan settlement body, the secure-message state and profile helpers.

#include "account.h"
#include "currency.h"
#include "identifiers.h"
#include "user_profile.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zivra {

// A bank service the customer can request; the label is a text key.
struct ServiceRequestType {
    QString label;
    QString key;

    bool operator==(const ServiceRequestType &o) const { return key == o.key && label == o.label; }
};

QList<ServiceRequestType> serviceRequestTypes();
std::optional<ServiceRequestType> findServiceRequestType(const std::optional<QString> &key);

// "self", "domestic", "internal", "external" to their payment types; any
// other kind is sent unchanged.
QString paymentTypeOfTransferKind(const QString &kind);

// The fund-transfer history's filter, read from the route ":type" and "code".
struct FundTransferFilter {
    QString transferKind;
    QString bankCode; // empty: not sent
    QString paymentType;
};
FundTransferFilter fundTransferFilterFromRoute(const std::optional<QString> &type, const std::optional<QString> &code);

// Source accounts of the oil payment form and of the partner-network remittance page.
bool offersOilPayment(const Account &account);
bool offersWalletTransfer(const Account &account);

// Body of a loan settlement.
struct SettlementRequest {
    std::optional<IdValue> settlementAccountId;
    std::optional<CurrencyAmount> amount;

    QJsonObject toJson() const; // "key" and "module" always null
};

// The app's secure-message state.
struct SecureMessages {
    bool isSecure = false;
    QStringList messages;

    QJsonObject toJson() const; // {"isSecure": true, "messages"}
};

// First, middle and last name, each followed by a single space but the last;
// an absent part is empty.
QString fullName(const UserProfile &profile);
// True when the profile's roles contain "Customer"; no profile or no roles is not a customer.
bool isCustomerUser(const std::optional<UserProfile> &profile);
// The addresses of the loaded party; empty when none is loaded.
QList<PartyAddress> profileAddresses(const std::optional<Party> &party);

} // namespace zivra
