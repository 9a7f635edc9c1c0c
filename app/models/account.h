/*
 * Declares the account as the client holds it after loading, its nested parts and the questions
 * that features ask about it. An Account is a plain value: fromJson or listFromJson builds it,
 * prepareLoadedAccount is then run on it once, and after that the member tests and free functions
 * answer from it. Its parts are held by value, so changing a copy does not touch the original.
 */
#pragma once

// The demand-deposit account and the rules that tell what an account may be
// used for. Features ask the rules below, never the raw flags.

#include "account_summary.h"
#include "currency.h"
#include "identifiers.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zivra {

// What an account may be used for; the name is the wire code.
enum class AccountService { up, cl, gt, gp, rvm, st, it, in, dt, gl, dvl, pnpl, qvzp, oilp };

// Gives the one code that is written for a service; the aliases that accountServiceFromCode
// accepts never come back from here.
QString accountServiceCode(AccountService s);
// None for a code that is neither a service code nor a known alias.
std::optional<AccountService> accountServiceFromCode(const QString &code);
QJsonObject accountServiceToJson(AccountService s); // {"code": <code>}

struct MinimumBalance {
    std::optional<qint64> amount;
    static MinimumBalance fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct CurrencySpecificParameters {
    std::optional<MinimumBalance> minimumBalance;
    static CurrencySpecificParameters fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

// The flags are optional so that a facility the server did not mention differs from one it denied.
struct ProductFacilities {
    std::optional<bool> hasChequeBookFacility;
    std::optional<bool> hasOverDraftFacility;
    std::optional<bool> hasPassbookFacility;
    std::optional<bool> hasATMFacility;
    static ProductFacilities fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct AccountProduct {
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> productClass;
    std::optional<QString> productGroup;
    std::optional<QString> productId;
    std::optional<CurrencySpecificParameters> currencyParameters;
    std::optional<ProductFacilities> facilities;
    static AccountProduct fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct AccountFacilities {
    std::optional<bool> hasChequeBook;
    static AccountFacilities fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct OverdraftLimit {
    std::optional<CurrencyAmount> sanctionedLimitAmount;
    static OverdraftLimit fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

// The id and name belong to the branch itself; its location is a separate object one level down.
struct BranchAddress {
    std::optional<qint64> version;
    std::optional<bool> generatedPackageId;
    std::optional<qint64> auditSequence;
    std::optional<QString> id;
    std::optional<QString> branchName;
    std::optional<BranchLocation> branchAddress;
    static BranchAddress fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

// Every field is optional, so code that reads one must handle none, for example through value_or
// as the account filters do.
struct Account {
    std::optional<AccountId> id;
    std::optional<AccountId> partyId;
    std::optional<QString> status;
    std::optional<QString> type;
    std::optional<QString> currencyCode;
    std::optional<QString> branchCode;
    std::optional<AccountProduct> productDTO;
    std::optional<QDateTime> openingDate;
    std::optional<QDateTime> maturityDate;
    std::optional<QString> partyName;
    std::optional<QString> accountNickname;
    std::optional<QString> holdingPattern;
    std::optional<QString> module;
    std::optional<QString> ddaAccountType;
    std::optional<CurrencyAmount> availableBalance;
    std::optional<CurrencyAmount> currentBalance;
    std::optional<qint64> noOfDebitCards;
    std::optional<AccountFacilities> accountFacilities;
    std::optional<CurrencyAmount> equivalentAvailableBalance;
    std::optional<bool> withdrawalAllowed;
    std::optional<CurrencyAmount> equivalentCurrentBalance;
    std::optional<QString> displayName;
    std::optional<BranchAddress> branchAddressDTO;
    std::optional<CurrencyAmount> holdAmount;
    std::optional<CurrencyAmount> unclearFund;
    std::optional<OverdraftLimit> overDraftLimit;
    std::optional<CurrencyAmount> fundsAdvanceLimit;
    std::optional<CurrencyAmount> approvedAmount;
    std::optional<CurrencyAmount> outstandingAmount;
    std::optional<CurrencyAmount> disbursedAmount;
    std::optional<CurrencyAmount> equivalentOutstandingAmount;
    std::optional<qint64> interestRate;
    // None means that no list was given, which differs from an empty list.
    std::optional<QList<CurrencyInfo>> openCurrencies;
    std::optional<QList<CurrencyInfo>> excludeCurrencies;
    // Aliases are already resolved here, so a service has one value whatever spelling the server
    // used.
    std::optional<QList<AccountService>> availableServices;
    std::optional<bool> isCash;
    std::optional<bool> isCashOut;
    std::optional<bool> isNorth;
    std::optional<bool> isGold;

    static Account fromJson(const QJsonObject &obj);
    // The accounts come back as read, before prepareLoadedAccount has been run on them.
    static std::optional<QList<Account>> listFromJson(const QJsonValue &v);
    // Leaves out the four flags and the service list: a copy made by writing
    // and reading back answers its flag questions from the number.
    QJsonObject toJson() const;

    bool isGoldAccount() const;
    // False also when the account has no service list, and so for a copy read back from toJson,
    // which does not carry that list.
    bool hasService(AccountService s) const;
};

bool isCashAccount(const Account &account);
bool isCashAccountId(const AccountId &id);
bool isNorthAccount(const Account &account);
// The account filters compare these with the first three characters of an account number, so a
// code of another length would not match a full number.
QStringList northBranchCodes();
bool isCashOutType(const AccountId &id);
bool isCashOutAccount(const Account &account);
bool isGoldLinkable(const Account &candidate, const Account &goldAccount);
// Run once on each account of a freshly loaded list.
void prepareLoadedAccount(Account &account);

} // namespace zivra
