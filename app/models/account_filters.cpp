/*
 * Decides which accounts and payees a feature may offer, and in what order the quick-access
 * services appear. The functions keep no changing state: they answer from their arguments and
 * fixed branch lists, often by combining a service, a currency and a status or branch. Some rules
 * read the currency from the account's own field, others derive it from the id through
 * accountCurrency, so the two kinds need different data to be present.
 */
#include "account_filters.h"

#include "transfer_records.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <algorithm>

namespace zivra {

// The order carries meaning: the default branches below are taken by position, "402" at 3 and
// "502" at 0. Inserting or sorting codes would change those defaults without any error.
const QStringList &branchCodeList()
{
    static const QStringList codes{"502", "504", "505", "402", "403", "404", "405", "406", "407",
                                   "408", "409", "410", "411", "413", "414", "415", "416", "417",
                                   "418", "419", "420", "421", "422", "412", "425", "426"};
    return codes;
}

const QStringList &shortBranchCodeList()
{
    static const QStringList codes{"502", "504", "402", "407", "409", "410", "411", "413", "415", "416", "417", "419"};
    return codes;
}

QString bankRequestDefaultBranch() { return branchCodeList().at(3); }
QString goldWithdrawalDefaultBranch() { return branchCodeList().at(0); }

bool offersCardless(const Account &account) { return account.hasService(AccountService::cl); }
bool offersInvoices(const Account &account) { return account.hasService(AccountService::in); }
bool offersGroupTransfer(const Account &account) { return account.hasService(AccountService::gp); }
// The money-network remittance service is the fifth of the account services.
bool offersMoneyNetworkRemittance(const Account &account) { return account.hasService(AccountService::rvm); }

bool offersInternalTransfer(const Account &account) { return account.hasService(AccountService::it); }
bool offersSelfTransfer(const Account &account) { return account.hasService(AccountService::st); }
bool offersDomesticTransfer(const Account &account) { return account.hasService(AccountService::dt); }
bool isPnplAccount(const Account &account)
{
    return account.hasService(AccountService::pnpl) && account.currencyCode.value_or(QString()) == QLatin1String("YER");
}

bool matchesGiftCurrency(const Account &account, const QString &giftCurrency)
{
    return account.currencyCode && *account.currencyCode == giftCurrency;
}

bool allowsGifts(const Account &account)
{
    return account.availableServices && account.hasService(AccountService::gt);
}

bool isGoldInRequestCurrency(const Account &account, const QString &requestCurrency)
{
    return account.isGoldAccount() && account.currencyCode && *account.currencyCode == requestCurrency;
}

// An account without a status counts as inactive, because the empty fallback differs from
// "ACTIVE".
bool isInactiveInRequestCurrency(const Account &account, const QString &requestCurrency)
{
    return account.status.value_or(QString()) != QLatin1String("ACTIVE") && account.currencyCode
        && *account.currencyCode == requestCurrency;
}

bool isActiveCashAccount(const Account &account)
{
    return account.status.value_or(QString()) == QLatin1String("ACTIVE") && isCashAccount(account);
}

namespace {
bool inNorthBranch(const Account &account)
{
    return account.id && northBranchCodes().contains(account.id->value.value_or(QString()).left(3));
}
} // namespace

bool sameRialRegion(const Account &candidate, const Account &debit)
{
    if (!candidate.id)
        return false;
    // Only a rial candidate is bound to a region. Any other currency passes before the debit
    // account is even looked at.
    if (accountCurrency(*candidate.id) != QLatin1String("YER"))
        return true;
    if (!debit.id || debit.id->value.value_or(QString()).isEmpty())
        return false;
    return inNorthBranch(candidate) == inNorthBranch(debit);
}

QString customerNumberOf(const QString &accountNumber)
{
    // Skips the three-character branch code and takes the next seven: "4021234567890" gives
    // "1234567". Ten characters are the least that hold both, so a shorter number gives an empty
    // text.
    return accountNumber.size() >= 10 ? accountNumber.mid(3, 7) : QString();
}

std::optional<QString> typedCustomerNumber(const QString &text)
{
    if (text.size() == 7)
        return text;
    // A six-character entry is padded to the length that customerNumberOf returns: "123456"
    // becomes "0123456".
    if (text.size() == 6)
        return QLatin1Char('0') + text;
    return std::nullopt;
}

namespace {

// The pointer leads into the caller's list and is valid only while that list lives unchanged. The
// first area with the branch code wins.
const ExchangeArea *areaOf(const std::optional<QList<ExchangeArea>> &areas, const AccountId &id)
{
    if (!areas)
        return nullptr;
    const QString branch = id.branchCode();
    for (const ExchangeArea &area : *areas) {
        if (area.branchCode.value_or(QString()) == branch)
            return &area;
    }
    return nullptr;
}

// Takes the flag as a member pointer, so one test serves both permissions. No area, no flag or a
// text other than "Y" all mean no.
bool flagSet(const ExchangeArea *area, std::optional<QString> ExchangeArea::*flag)
{
    return area && (area->*flag).value_or(QString()) == QLatin1String("Y");
}

} // namespace

bool areaAllowsTransfer(const std::optional<QList<ExchangeArea>> &areas, const AccountId &debit, const AccountId &credit)
{
    static const QLatin1String rial("YER");
    const ExchangeArea *from = areaOf(areas, debit);
    const ExchangeArea *to = areaOf(areas, credit);
    const std::optional<QString> fromId = from ? from->areaId : std::nullopt;
    const std::optional<QString> toId = to ? to->areaId : std::nullopt;
    const QString debitCurrency = accountCurrency(debit);
    const QString creditCurrency = accountCurrency(credit);
    // Tested before any flag, so no permission lets a rial account be credited from another area.
    if (fromId != toId && creditCurrency == rial)
        return false;
    // Past this point both areas must agree, so one "Y" is not enough. Equal currencies other than
    // rial need allowMultiCurrency; different ones, such as "YER" to "21G", need allowExchange.
    if (debitCurrency == creditCurrency) {
        if (debitCurrency == rial)
            return true;
        return flagSet(from, &ExchangeArea::allowMultiCurrency) && flagSet(to, &ExchangeArea::allowMultiCurrency);
    }
    return flagSet(from, &ExchangeArea::allowExchange) && flagSet(to, &ExchangeArea::allowExchange);
}

bool isGiftGoldAccount(const Account &account)
{
    return account.hasService(AccountService::gt) && account.isGoldAccount();
}

QString accountCurrencyCode(const Account &account)
{
    // An empty code is treated like a missing one, and the id then supplies the currency.
    if (account.currencyCode && !account.currencyCode->isEmpty())
        return *account.currencyCode;
    return account.id ? accountCurrency(*account.id) : QString();
}

bool isGoldWithdrawalAccount(const Account &account)
{
    return accountCurrencyCode(account) == QLatin1String("21G") && isNorthAccount(account);
}

QString formatDateCompact(const QDate &date)
{
    return QLocale::c().toString(date, QStringLiteral("MMddyyyy"));
}

bool samePayee(const Payee &a, const Payee &b)
{
    return a.id == b.id;
}

bool groupContainsPayee(const PayeeGroup &group, const Payee &payee)
{
    if (!group.listPayees)
        return false;
    return std::any_of(group.listPayees->cbegin(), group.listPayees->cend(),
                       [&](const Payee &p) { return samePayee(p, payee); });
}

QList<PayeeGroup> filterPayeeGroups(const QList<PayeeGroup> &groups, const QStringList &excludedIds,
                                    const std::optional<QString> &payeeType)
{
    QList<PayeeGroup> out;
    for (const PayeeGroup &g : groups) {
        if (g.groupId && excludedIds.contains(*g.groupId))
            continue;
        // The filter works on a copy. A group whose payees are all filtered out stays in the
        // result with an empty list, and one without a list passes unchanged.
        PayeeGroup kept = g;
        if (kept.listPayees) {
            QList<Payee> payees;
            for (const Payee &p : *kept.listPayees) {
                if (p.payeeType == payeeType)
                    payees.append(p);
            }
            kept.listPayees = payees;
        }
        out.append(kept);
    }
    return out;
}

QStringList readQuickAccessIds(const QByteArray &savedJson)
{
    QStringList ids;
    // Text that is not valid JSON gives a null document, whose array is empty, so damaged saved
    // data leads to no ids rather than an error.
    const QJsonDocument doc = QJsonDocument::fromJson(savedJson);
    for (const QJsonValue &v : doc.array()) {
        if (v.isString())
            ids.append(v.toString());
    }
    return ids;
}

// Returns positions in serviceIds, not ids. With services a, b, c, d and saved ids c, a the ranks
// are 1, 2, 0, 2 and the result is 2, 0, 1, 3.
QList<int> quickAccessOrder(const QStringList &serviceIds, const QStringList &savedIds)
{
    QList<int> order;
    for (int i = 0; i < serviceIds.size(); ++i)
        order.append(i);
    const auto rank = [&](int i) {
        const qsizetype at = savedIds.indexOf(serviceIds.at(i));
        return at < 0 ? savedIds.size() : at; // unsaved services share the last rank
    };
    // The sort must be stable, as the unsaved services have equal ranks and could otherwise lose
    // their given order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return rank(a) < rank(b); });
    return order;
}

} // namespace zivra
