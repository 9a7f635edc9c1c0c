/*
 * Holds the gold pages' decisions as functions without state: they choose accounts, build request
 * bodies, work out where a service leads and check withdrawals. They send no requests themselves,
 * so callers pass in the accounts and the configuration. Several build on each other:
 * isActiveAccount and the currency code drive the account choices, and both chart bodies are cut
 * down from the home body.
 */
#include "gold_rules.h"

#include "account_filters.h"

#include <QSet>

#include <cmath>

namespace zivra::gold {

bool isActiveAccount(const Account &account)
{
    // The comparison is case-sensitive, and an account without a status counts as inactive.
    return account.status.value_or(QString()) == QLatin1String("ACTIVE");
}

namespace {

QString codeOf(const Account &account)
{
    return accountCurrencyCode(account);
}

bool isConfiguredKarat(const QString &code, const GoldConfig &config)
{
    // Without a configured type list no karat matches, so goldAccountsOf returns an empty list.
    if (!config.goldTypes)
        return false;
    for (const OptionItem &type : *config.goldTypes) {
        if (type.id == code)
            return true;
    }
    return false;
}

} // namespace

QList<Account> goldAccountsOf(const QList<Account> &accounts, const GoldConfig &config)
{
    QList<Account> out;
    for (const Account &a : accounts) {
        if (isActiveAccount(a) && a.isGoldAccount() && isConfiguredKarat(codeOf(a), config))
            out.append(a);
    }
    return out;
}

QList<AccountId> linkedCandidatesOf(const Account &goldAccount, const QList<Account> &accounts)
{
    QList<AccountId> out;
    for (const Account &a : accounts) {
        // Accounts without an id are dropped because the ids are the result. The input order is
        // kept, and it matters: restoredLinkedAccount falls back to the first candidate.
        if (a.id && isGoldLinkable(a, goldAccount))
            out.append(*a.id);
    }
    return out;
}

std::optional<QList<OptionItem>> goldTypeServicesOf(const Account &goldAccount, const GoldConfig &config)
{
    const std::optional<QList<OptionItem>> &types = isNorthAccount(goldAccount) ? config.goldTypes : config.southGoldTypes;
    // No result can mean that this half of the country has no type list or, after the loop, that
    // no type carries the account's code.
    if (!types)
        return std::nullopt;
    const QString code = codeOf(goldAccount);
    for (const OptionItem &type : *types) {
        if (type.id == code)
            return type.services;
    }
    return std::nullopt;
}

// Walks the types in configured order, so with A, B and C configured and A held the answer is B.
// The caller must tell three results apart: none when nothing is configured, an option with an
// empty id when every karat is held, or the type to offer. GoldPlatformController::hasOffer treats
// the first two alike by also testing the id.
std::optional<OptionItem> firstUnheldGoldType(const QList<Account> &accounts, const GoldConfig &config)
{
    if (!config.goldTypes || config.goldTypes->isEmpty())
        return std::nullopt;
    QSet<QString> held;
    for (const Account &a : accounts) {
        if (a.isGoldAccount())
            held.insert(codeOf(a));
    }
    for (const OptionItem &type : *config.goldTypes) {
        if (!held.contains(type.id))
            return type;
    }
    return OptionItem();
}

// Looking for "B" among A, B, C gives 1; an unknown or absent previous value gives 0, so a
// non-empty list always has a selection.
int indexOfSelected(const QList<AccountId> &accounts, const std::optional<QString> &previousValue)
{
    if (accounts.isEmpty())
        return -1;
    if (previousValue) {
        for (int i = 0; i < accounts.size(); ++i) {
            if (accounts.at(i).value == previousValue)
                return i;
        }
    }
    return 0;
}

std::optional<AccountId> restoredLinkedAccount(const QList<AccountId> &candidates, const std::optional<QString> &stored)
{
    if (candidates.isEmpty())
        return std::nullopt;
    // A stored account that is no longer a candidate is ignored, so an outdated choice cannot come
    // back.
    if (stored) {
        for (const AccountId &id : candidates) {
            if (id.value == stored)
                return id;
        }
    }
    return candidates.first();
}

QString linkedAccountKey(const QString &goldAccountValue)
{
    // Account "123" gives "GOLD_123". Choices saved under this key are not found again if the
    // prefix changes.
    return QStringLiteral("GOLD_") + goldAccountValue;
}

QList<AccountId> goldCashCandidates(const QList<Account> &accounts, const QString &number)
{
    QList<AccountId> out;
    for (const Account &a : accounts) {
        if (!a.id || !isCashAccount(a) || !a.hasService(AccountService::gl))
            continue;
        // An empty number means no filter; otherwise an account without a number is skipped as
        // well.
        if (!number.isEmpty() && a.id->value != number)
            continue;
        out.append(*a.id);
    }
    return out;
}

Account goldPlaceholderAccount(const QString &karat)
{
    Account account;
    AccountId id;
    id.value = goldPlaceholderAccountNumber(karat);
    id.displayValue = id.value;
    account.id = id;
    account.currencyCode = karat;
    // The status makes the placeholder pass isActiveAccount like a real account.
    account.status = QStringLiteral("ACTIVE");
    return account;
}

AccountId nonCustomerLinkedAccount()
{
    AccountId id;
    id.value = nonCustomerLinkedAccountNumber();
    id.displayValue = id.value;
    return id;
}

QJsonObject goldHomeRequestBody(bool firstLoad, const std::optional<AccountId> &goldAccount,
                                const AccountId &linkedAccount, const QString &goldCurrency,
                                std::optional<GoldChartPeriod> period)
{
    QJsonObject body;
    body.insert(QStringLiteral("firstLoad"), firstLoad);
    // A missing gold account is sent as an explicit null, whereas a missing period leaves its key
    // out. The qualified call takes the IdValue version of toJson, whatever AccountId itself
    // defines.
    body.insert(QStringLiteral("debitAccountId"),
                goldAccount ? QJsonValue(goldAccount->IdValue::toJson()) : QJsonValue(QJsonValue::Null));
    body.insert(QStringLiteral("creditAccountId"), linkedAccount.IdValue::toJson());
    // The amount is fixed at one unit of the given gold currency.
    CurrencyAmount unit;
    unit.amount = 1.0;
    unit.currency = goldCurrency;
    body.insert(QStringLiteral("amount"), unit.toJson());
    if (period)
        body.insert(QStringLiteral("chartFilter"), goldChartPeriodName(*period));
    return body;
}

QJsonObject goldChartsRequestBody(const std::optional<AccountId> &goldAccount, const AccountId &linkedAccount,
                                  const QString &goldCurrency, std::optional<GoldChartPeriod> period)
{
    // The false is only a filler: firstLoad is removed on the next line. A field added to the home
    // body also reaches this one unless it is removed here.
    QJsonObject body = goldHomeRequestBody(false, goldAccount, linkedAccount, goldCurrency, period);
    body.remove(QStringLiteral("firstLoad"));
    return body;
}

QJsonObject goldPriceChartRequestBody(const std::optional<AccountId> &goldAccount, const AccountId &linkedAccount,
                                      std::optional<GoldChartPeriod> period)
{
    // The empty currency never leaves this function, since the whole amount is removed below.
    QJsonObject body = goldHomeRequestBody(false, goldAccount, linkedAccount, QString(), period);
    body.remove(QStringLiteral("firstLoad"));
    body.remove(QStringLiteral("amount"));
    return body;
}

// Matches by substring, case-sensitively, and the first hit wins, so an address containing both
// "buy" and "internal" is treated as a purchase. With linked account 1 and gold account 2,
// "/x/buy" becomes "/x/buy/1/2", "/x/sell" becomes "/x/sell/2/1" and "/x/withdraw" becomes
// "/x/withdraw/2".
GoldServiceTarget goldServiceTarget(const QString &address, const QString &linkedValue, const QString &goldValue)
{
    const QLatin1Char slash('/');
    if (address.contains(QLatin1String("buy")))
        return {address + slash + linkedValue + slash + goldValue, {}};
    if (address.contains(QLatin1String("sell")) || address.contains(QLatin1String("internal")))
        return {address + slash + goldValue + slash + linkedValue, {}};
    if (address.contains(QLatin1String("withdraw")))
        return {address + slash + goldValue, {}};
    return {address, QVariantMap{{QStringLiteral("account"), goldValue}}};
}

bool isWithdrawalAccount(const Account &account, const QString &routeAccount)
{
    // An account without a number compares as an empty string, so the route must be non-empty or
    // the two would match.
    return isActiveAccount(account) && account.id && account.id->value.value_or(QString()) == routeAccount
        && !routeAccount.isEmpty() && account.currencyCode.value_or(QString()) == QLatin1String("21G")
        && account.isGoldAccount() && isNorthAccount(account);
}

// Checks run in order and the first failure is returned: blank text is required, "101" is over the
// maximum, "0" is under the minimum, and "1" to "100" pass. Without a translate function the
// untranslated keys are returned.
QString withdrawalQuantityError(const QString &text, const std::function<QString(const QString &)> &translate)
{
    const auto tr = [&translate](const QString &key) { return translate ? translate(key) : key; };
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return tr(QStringLiteral("This field is required"));
    bool ok = false;
    const qlonglong quantity = typed.toLongLong(&ok);
    // Only digits can be typed; a text of digits too long for a number is
    // above the maximum as well.
    if (!ok || quantity > kMaxWithdrawalQuantity)
        return tr(QStringLiteral("Maximum allowed quantity")) + QLatin1Char(' ') + QString::number(kMaxWithdrawalQuantity);
    if (quantity < kMinWithdrawalQuantity)
        return tr(QStringLiteral("Minimum allowed quantity")) + QLatin1Char(' ') + QString::number(kMinWithdrawalQuantity);
    return QString();
}

bool exceedsBalance(double quantity, const AccountId &account)
{
    const double balance = account.balance ? account.balance->amount.value_or(0.0) : 0.0;
    // Taking out exactly the balance is allowed. A missing balance counts as 0, so any positive
    // quantity exceeds it.
    return quantity > balance;
}

// Copies only the branch, the debit account and the remarks into the new request; the order's
// amount travels separately as the quantity.
WithdrawalDraft duplicateOrder(const GoldWithdrawalRequest &order)
{
    WithdrawalDraft draft;
    draft.request.branchId = order.branchId;
    draft.request.debitAccountId = order.debitAccountId;
    draft.request.remarks = order.remarks;
    draft.selectedBranch = order.branchId.value_or(QString());
    const double amount = order.amount ? order.amount->amount.value_or(0.0) : 0.0;
    // Fractions are cut off, not rounded: 2.75 becomes 2. An order without an amount gives 0,
    // which is below kMinWithdrawalQuantity.
    draft.quantity = int(std::trunc(amount));
    draft.step = 1;
    return draft;
}

} // namespace zivra::gold
