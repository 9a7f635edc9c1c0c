/*
 * Reads an account and its nested parts from the server's JSON, writes them back, and maps service
 * codes to AccountService and back. Account::fromJson works from the top down: nested types read
 * their own objects through readNested, and a missing part stays none instead of getting a
 * default. The toJson methods mirror this but leave some members out, so an account written and
 * read again is not a full copy. Both directions of the service mapping share one code table.
 */
#include "account.h"

#include "date_text.h"
#include "html_entities.h"
#include "json_fields.h"

namespace zivra {
namespace {

// The order must match the AccountService enum, because an enum value is used as an index here and
// an index found here is cast back to the enum. For example "rvm" stands at index 4, the value of
// AccountService::rvm. A new service has to go into the enum and this list at the same position.
const char *const kServiceCodes[] = {"up", "cl", "gt", "gp", "rvm", "st", "it",
                                     "in", "dt", "gl", "dvl", "pnpl", "qvzp", "oilp"};
constexpr int kServiceCount = int(sizeof(kServiceCodes) / sizeof(kServiceCodes[0]));

// Other spellings the server uses for the same services; read, never written.
struct ServiceAlias
{
    const char *code;
    AccountService service;
};
// Several spellings may lead to one service, so writing does not restore the spelling that was
// read: "ov" is read as rvm, and accountServiceCode then gives "rvm".
const ServiceAlias kServiceAliases[] = {{"ov", AccountService::rvm},
                                        {"om", AccountService::rvm},
                                        {"ym", AccountService::rvm},
                                        {"oq", AccountService::rvm},
                                        {"wt", AccountService::dvl},
                                        {"dv", AccountService::dvl}};

// Used for names and descriptions, which may hold HTML entities. A value without text stays none,
// so a missing name does not turn into an empty one.
std::optional<QString> decodedText(const QJsonValue &v)
{
    const auto t = json::textForm(v);
    if (!t)
        return std::nullopt;
    return decodeHtmlEntities(*t);
}

// None means that the value was not an array, while an array without a known currency gives an
// empty list. The two stay distinct in toJson, which leaves the key out for the first and writes
// an empty array for the second.
std::optional<QList<CurrencyInfo>> readCurrencies(const QJsonValue &v)
{
    if (!v.isArray())
        return std::nullopt;
    QList<CurrencyInfo> out;
    for (const QJsonValue &e : v.toArray()) {
        // A code that findCurrency does not find is dropped, so one unknown currency does not cost
        // the rest of the list.
        if (const auto c = findCurrency(json::text(e)))
            out.append(*c);
    }
    return out;
}

// Only the code is written, as readCurrencies looks the rest of the currency up again from it.
QJsonArray currencyCodes(const QList<CurrencyInfo> &list)
{
    QJsonArray out;
    for (const CurrencyInfo &c : list)
        out.append(c.code);
    return out;
}

// Reads a part that has its own type. R needs a static fromJson that takes a QJsonObject; when
// json::object yields nothing for the key, the member stays none and R::fromJson is not called.
template <typename R>
std::optional<R> readNested(const QJsonObject &obj, const char *key)
{
    if (const auto o = json::object(obj.value(QLatin1String(key))))
        return R::fromJson(*o);
    return std::nullopt;
}

using json::putAmount;

// An absent date is written as an explicit null, so the key stays in the object.
QJsonValue dateOrNull(const std::optional<QDateTime> &d)
{
    return d ? QJsonValue(formatIsoDateTime(*d)) : QJsonValue(QJsonValue::Null);
}

} // namespace

// The enum value is the index and there is no range check, so s must be a declared enumerator.
QString accountServiceCode(AccountService s)
{
    return QString::fromLatin1(kServiceCodes[int(s)]);
}

// The comparison is exact, including case. The codes that are also written are tried first, then
// the aliases; a code in neither gives none, which lets Account::fromJson skip it.
std::optional<AccountService> accountServiceFromCode(const QString &code)
{
    for (int i = 0; i < kServiceCount; ++i) {
        if (code == QLatin1String(kServiceCodes[i]))
            return AccountService(i);
    }
    for (const ServiceAlias &alias : kServiceAliases) {
        if (code == QLatin1String(alias.code))
            return alias.service;
    }
    return std::nullopt;
}

QJsonObject accountServiceToJson(AccountService s)
{
    return QJsonObject{{QStringLiteral("code"), accountServiceCode(s)}};
}

MinimumBalance MinimumBalance::fromJson(const QJsonObject &obj)
{
    return MinimumBalance{json::integer(obj.value(QLatin1String("amount")))};
}

QJsonObject MinimumBalance::toJson() const
{
    return QJsonObject{{QStringLiteral("amount"), json::orNull(amount)}};
}

CurrencySpecificParameters CurrencySpecificParameters::fromJson(const QJsonObject &obj)
{
    // This key holds an object, not a number, despite its name; MinimumBalance finds the number
    // one level further down, under "amount".
    return CurrencySpecificParameters{readNested<MinimumBalance>(obj, "minimumBalanceAmount")};
}

QJsonObject CurrencySpecificParameters::toJson() const
{
    QJsonObject obj;
    if (minimumBalance)
        obj.insert(QStringLiteral("minimumBalanceAmount"), minimumBalance->toJson());
    return obj;
}

ProductFacilities ProductFacilities::fromJson(const QJsonObject &obj)
{
    ProductFacilities f;
    f.hasChequeBookFacility = json::boolean(obj.value(QLatin1String("hasChequeBookFacility")));
    f.hasOverDraftFacility = json::boolean(obj.value(QLatin1String("hasOverDraftFacility")));
    f.hasPassbookFacility = json::boolean(obj.value(QLatin1String("hasPassbookFacility")));
    f.hasATMFacility = json::boolean(obj.value(QLatin1String("hasATMFacility")));
    return f;
}

QJsonObject ProductFacilities::toJson() const
{
    return QJsonObject{
        {QStringLiteral("hasChequeBookFacility"), json::orNull(hasChequeBookFacility)},
        {QStringLiteral("hasOverDraftFacility"), json::orNull(hasOverDraftFacility)},
        {QStringLiteral("hasPassbookFacility"), json::orNull(hasPassbookFacility)},
        {QStringLiteral("hasATMFacility"), json::orNull(hasATMFacility)},
    };
}

AccountProduct AccountProduct::fromJson(const QJsonObject &obj)
{
    AccountProduct p;
    // Only the name and the description have their HTML entities decoded here, and toJson writes
    // them in the decoded form.
    p.name = decodedText(obj.value(QLatin1String("name")));
    p.description = decodedText(obj.value(QLatin1String("description")));
    p.productClass = json::text(obj.value(QLatin1String("productClass")));
    p.productGroup = json::text(obj.value(QLatin1String("productGroup")));
    p.productId = json::textForm(obj.value(QLatin1String("productId")));
    // The JSON keys of the two nested objects differ from the member names, so these lines and
    // their counterparts in toJson have to change together.
    p.currencyParameters = readNested<CurrencySpecificParameters>(obj, "currencySpecificParameterDTO");
    p.facilities = readNested<ProductFacilities>(obj, "demandDepositProductFacilitiesDTO");
    return p;
}

QJsonObject AccountProduct::toJson() const
{
    QJsonObject obj{
        {QStringLiteral("name"), json::orNull(name)},
        {QStringLiteral("description"), json::orNull(description)},
        {QStringLiteral("productClass"), json::orNull(productClass)},
        {QStringLiteral("productGroup"), json::orNull(productGroup)},
        {QStringLiteral("productId"), json::orNull(productId)},
    };
    if (currencyParameters)
        obj.insert(QStringLiteral("currencySpecificParameterDTO"), currencyParameters->toJson());
    if (facilities)
        obj.insert(QStringLiteral("demandDepositProductFacilitiesDTO"), facilities->toJson());
    return obj;
}

AccountFacilities AccountFacilities::fromJson(const QJsonObject &obj)
{
    return AccountFacilities{json::boolean(obj.value(QLatin1String("hasChequeBook")))};
}

QJsonObject AccountFacilities::toJson() const
{
    return QJsonObject{{QStringLiteral("hasChequeBook"), json::orNull(hasChequeBook)}};
}

// The limit is wrapped in an object of its own, so the amount sits two levels below the account:
// overDraftLimit, then sanctionedLimitAmount.
OverdraftLimit OverdraftLimit::fromJson(const QJsonObject &obj)
{
    return OverdraftLimit{readCurrencyAmount(obj.value(QLatin1String("sanctionedLimitAmount")))};
}

QJsonObject OverdraftLimit::toJson() const
{
    QJsonObject obj;
    putAmount(obj, "sanctionedLimitAmount", sanctionedLimitAmount);
    return obj;
}

BranchAddress BranchAddress::fromJson(const QJsonObject &obj)
{
    BranchAddress b;
    b.version = json::integer(obj.value(QLatin1String("version")));
    b.generatedPackageId = json::boolean(obj.value(QLatin1String("generatedPackageId")));
    b.auditSequence = json::integer(obj.value(QLatin1String("auditSequence")));
    b.id = json::textForm(obj.value(QLatin1String("id")));
    b.branchName = json::text(obj.value(QLatin1String("branchName")));
    // This key sits inside the object that Account reads from branchAddressDTO, and its value is a
    // BranchLocation, not another BranchAddress.
    b.branchAddress = readNested<BranchLocation>(obj, "branchAddress");
    return b;
}

QJsonObject BranchAddress::toJson() const
{
    QJsonObject obj{
        {QStringLiteral("version"), json::orNull(version)},
        {QStringLiteral("generatedPackageId"), json::orNull(generatedPackageId)},
        {QStringLiteral("auditSequence"), json::orNull(auditSequence)},
        {QStringLiteral("id"), json::orNull(id)},
        {QStringLiteral("branchName"), json::orNull(branchName)},
    };
    if (branchAddress)
        obj.insert(QStringLiteral("branchAddress"), branchAddress->toJson());
    return obj;
}

Account Account::fromJson(const QJsonObject &obj)
{
    Account a;
    a.id = AccountId::fromJsonObject(obj.value(QLatin1String("id")));
    a.partyId = AccountId::fromJsonObject(obj.value(QLatin1String("partyId")));
    a.status = json::text(obj.value(QLatin1String("status")));
    a.type = json::text(obj.value(QLatin1String("type")));
    a.currencyCode = json::text(obj.value(QLatin1String("currencyCode")));
    a.branchCode = json::textForm(obj.value(QLatin1String("branchCode")));
    a.productDTO = readNested<AccountProduct>(obj, "productDTO");
    a.openingDate = readIsoDateTime(obj.value(QLatin1String("openingDate")));
    a.maturityDate = readIsoDateTime(obj.value(QLatin1String("maturityDate")));
    a.partyName = decodedText(obj.value(QLatin1String("partyName")));
    a.accountNickname = decodedText(obj.value(QLatin1String("accountNickname")));
    a.holdingPattern = json::text(obj.value(QLatin1String("holdingPattern")));
    a.module = json::text(obj.value(QLatin1String("module")));
    a.ddaAccountType = json::text(obj.value(QLatin1String("ddaAccountType")));
    a.availableBalance = readCurrencyAmount(obj.value(QLatin1String("availableBalance")));
    a.currentBalance = readCurrencyAmount(obj.value(QLatin1String("currentBalance")));
    a.noOfDebitCards = json::integer(obj.value(QLatin1String("noOfDebitCards")));
    a.accountFacilities = readNested<AccountFacilities>(obj, "accountFacilities");
    a.equivalentAvailableBalance = readCurrencyAmount(obj.value(QLatin1String("equivalentAvailableBalance")));
    a.withdrawalAllowed = json::boolean(obj.value(QLatin1String("withdrawalAllowed")));
    a.equivalentCurrentBalance = readCurrencyAmount(obj.value(QLatin1String("equivalentCurrentBalance")));
    a.displayName = json::text(obj.value(QLatin1String("displayName")));
    a.branchAddressDTO = readNested<BranchAddress>(obj, "branchAddressDTO");
    a.holdAmount = readCurrencyAmount(obj.value(QLatin1String("holdAmount")));
    a.unclearFund = readCurrencyAmount(obj.value(QLatin1String("unclearFund")));
    a.overDraftLimit = readNested<OverdraftLimit>(obj, "overDraftLimit");
    a.fundsAdvanceLimit = readCurrencyAmount(obj.value(QLatin1String("fundsAdvanceLimit")));
    a.approvedAmount = readCurrencyAmount(obj.value(QLatin1String("approvedAmount")));
    a.outstandingAmount = readCurrencyAmount(obj.value(QLatin1String("outstandingAmount")));
    a.disbursedAmount = readCurrencyAmount(obj.value(QLatin1String("disbursedAmount")));
    a.equivalentOutstandingAmount = readCurrencyAmount(obj.value(QLatin1String("equivalentOutstandingAmount")));
    // The member is a qint64, so a fraction in the rate cannot be kept, and toJson writes the
    // whole number.
    a.interestRate = json::truncatedInteger(obj.value(QLatin1String("interestRate")));
    a.openCurrencies = readCurrencies(obj.value(QLatin1String("openCurrencies")));
    a.excludeCurrencies = readCurrencies(obj.value(QLatin1String("excludeCurrencies")));
    const QJsonValue services = obj.value(QLatin1String("availableServices"));
    // The list is set only for an array. Without one it stays none, and with only unknown codes it
    // becomes an empty list; hasService answers no in both cases.
    if (services.isArray()) {
        QList<AccountService> list;
        for (const QJsonValue &e : services.toArray()) {
            // Unknown codes are skipped. Two aliases of one service add it twice, for example "ov"
            // and "om" give rvm two times, which does not matter to hasService because it only
            // looks for one match.
            if (const auto s = accountServiceFromCode(e.toString()))
                list.append(*s);
        }
        a.availableServices = list;
    }
    a.isCash = json::boolean(obj.value(QLatin1String("isCash")));
    a.isCashOut = json::boolean(obj.value(QLatin1String("isCashOut")));
    a.isNorth = json::boolean(obj.value(QLatin1String("isNorth")));
    a.isGold = json::boolean(obj.value(QLatin1String("isGold")));
    return a;
}

std::optional<QList<Account>> Account::listFromJson(const QJsonValue &v)
{
    return json::objectList<Account>(v, &Account::fromJson);
}

QJsonObject Account::toJson() const
{
    // The members in this first block are passed on whether they are set or not, an absent date as
    // null. The ids and nested parts below are added only when present, so a missing one leaves no
    // key at all.
    QJsonObject obj{
        {QStringLiteral("status"), json::orNull(status)},
        {QStringLiteral("type"), json::orNull(type)},
        {QStringLiteral("currencyCode"), json::orNull(currencyCode)},
        {QStringLiteral("branchCode"), json::orNull(branchCode)},
        {QStringLiteral("openingDate"), dateOrNull(openingDate)},
        {QStringLiteral("maturityDate"), dateOrNull(maturityDate)},
        {QStringLiteral("partyName"), json::orNull(partyName)},
        {QStringLiteral("accountNickname"), json::orNull(accountNickname)},
        {QStringLiteral("holdingPattern"), json::orNull(holdingPattern)},
        {QStringLiteral("module"), json::orNull(module)},
        {QStringLiteral("ddaAccountType"), json::orNull(ddaAccountType)},
        {QStringLiteral("availableBalance"), json::writeRecord(availableBalance)},
        {QStringLiteral("noOfDebitCards"), json::orNull(noOfDebitCards)},
        {QStringLiteral("withdrawalAllowed"), json::orNull(withdrawalAllowed)},
        {QStringLiteral("displayName"), json::orNull(displayName)},
        {QStringLiteral("interestRate"), json::orNull(interestRate)},
    };
    if (id)
        obj.insert(QStringLiteral("id"), id->toJson());
    if (partyId)
        obj.insert(QStringLiteral("partyId"), partyId->toJson());
    if (productDTO)
        obj.insert(QStringLiteral("productDTO"), productDTO->toJson());
    putAmount(obj, "currentBalance", currentBalance);
    if (accountFacilities)
        obj.insert(QStringLiteral("accountFacilities"), accountFacilities->toJson());
    putAmount(obj, "equivalentAvailableBalance", equivalentAvailableBalance);
    putAmount(obj, "equivalentCurrentBalance", equivalentCurrentBalance);
    if (branchAddressDTO)
        obj.insert(QStringLiteral("branchAddressDTO"), branchAddressDTO->toJson());
    putAmount(obj, "holdAmount", holdAmount);
    putAmount(obj, "unclearFund", unclearFund);
    if (overDraftLimit)
        obj.insert(QStringLiteral("overDraftLimit"), overDraftLimit->toJson());
    putAmount(obj, "fundsAdvanceLimit", fundsAdvanceLimit);
    putAmount(obj, "approvedAmount", approvedAmount);
    putAmount(obj, "disbursedAmount", disbursedAmount);
    putAmount(obj, "equivalentOutstandingAmount", equivalentOutstandingAmount);
    putAmount(obj, "outstandingAmount", outstandingAmount);
    if (openCurrencies)
        obj.insert(QStringLiteral("openCurrencies"), currencyCodes(*openCurrencies));
    if (excludeCurrencies)
        obj.insert(QStringLiteral("excludeCurrencies"), currencyCodes(*excludeCurrencies));
    return obj;
}

// A missing service list counts as offering nothing. The presence test has to come first, since
// the list may be read only when there is one.
bool Account::hasService(AccountService s) const
{
    return availableServices && availableServices->contains(s);
}

} // namespace zivra
