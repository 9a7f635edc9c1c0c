/*
 * Looks up fixed tables and small rules, and writes two JSON bodies. The functions share no state:
 * they work on their arguments or on a table built anew for the call. The one chain leads from
 * route parameters to a history filter, where the bank code may overrule the kind of transfer
 * before that kind is mapped to a payment type.
 */
#include "feature_tables.h"

#include "json_fields.h"

namespace zivra {

QList<ServiceRequestType> serviceRequestTypes()
{
    return {
        {QStringLiteral("Cheque book request"), QStringLiteral("cheque_book_request")},
        {QStringLiteral("New debit card"), QStringLiteral("new_debit_card")},
    };
}

std::optional<ServiceRequestType> findServiceRequestType(const std::optional<QString> &key)
{
    // The key must match exactly, case included. The match is returned as a copy, so it outlives
    // the table built for the loop.
    if (!key)
        return std::nullopt;
    for (const ServiceRequestType &t : serviceRequestTypes()) {
        if (t.key == *key)
            return t;
    }
    return std::nullopt;
}

QString paymentTypeOfTransferKind(const QString &kind)
{
    if (kind == QLatin1String("self"))
        return QStringLiteral("SELFFT");
    if (kind == QLatin1String("domestic"))
        return QStringLiteral("INDIADOMESTICFT");
    if (kind == QLatin1String("internal"))
        return QStringLiteral("INTERNALFT");
    if (kind == QLatin1String("external"))
        return QStringLiteral("EXTERNALFT");
    return kind;
}

FundTransferFilter fundTransferFilterFromRoute(const std::optional<QString> &type, const std::optional<QString> &code)
{
    FundTransferFilter f;
    f.transferKind = type.value_or(QString());
    f.bankCode = code.value_or(QString());
    // A bank code overrules the kind from the route: type "internal" with code "0012" becomes kind
    // "domestic", bank code "0012" and payment type "INDIADOMESTICFT". The code "domestic" only
    // picks the kind, so it is cleared and never taken for a bank.
    if (!f.bankCode.isEmpty()) {
        f.transferKind = QStringLiteral("domestic");
        if (f.bankCode == QLatin1String("domestic"))
            f.bankCode.clear();
    }
    f.paymentType = paymentTypeOfTransferKind(f.transferKind);
    return f;
}

bool offersOilPayment(const Account &account) { return account.hasService(AccountService::oilp); }
// The wallet-transfer service is the eleventh of the account services.
bool offersWalletTransfer(const Account &account) { return account.hasService(AccountService::dvl); }

QJsonObject SettlementRequest::toJson() const
{
    QJsonObject out;
    if (settlementAccountId)
        out.insert(QLatin1String("settlementAccountId"), settlementAccountId->toJson());
    // A default QJsonValue is null, so this key is present without a value, while an unset account
    // or amount leaves its key out.
    out.insert(QLatin1String("key"), QJsonValue());
    if (amount)
        out.insert(QLatin1String("amount"), amount->toJson());
    out.insert(QLatin1String("module"), QJsonValue());
    return out;
}

QJsonObject SecureMessages::toJson() const
{
    // The app only ever marks the state secure.
    return QJsonObject{{QStringLiteral("isSecure"), true},
                       {QStringLiteral("messages"), QJsonArray::fromStringList(messages)}};
}

QString fullName(const UserProfile &profile)
{
    // Both spaces are added even around an absent part: "Ann" and "Lee" without a middle name are
    // joined by two spaces.
    return profile.firstName.value_or(QString()) + QLatin1Char(' ') + profile.middleName.value_or(QString())
        + QLatin1Char(' ') + profile.lastName.value_or(QString());
}

bool isCustomerUser(const std::optional<UserProfile> &profile)
{
    return profile && profile->roles && profile->roles->contains(QStringLiteral("Customer"));
}

QList<PartyAddress> profileAddresses(const std::optional<Party> &party)
{
    if (!party || !party->addresses)
        return {};
    return *party->addresses;
}

} // namespace zivra
