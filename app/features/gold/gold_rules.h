// The gold pages' small rules: which accounts a gold screen uses, the
// body of a gold home request, where a gold service leads, and the
// withdrawal form's checks.
#pragma once

#include "account.h"
#include "gold_charts.h"
#include "gold_config.h"
#include "gold_records.h"
#include "option_item.h"

#include <QJsonObject>
#include <QList>
#include <QVariantMap>
#include <QString>

#include <functional>
#include <optional>

namespace zivra::gold {

// Status "ACTIVE".
bool isActiveAccount(const Account &account);

// The active gold accounts of a configured karat.
QList<Account> goldAccountsOf(const QList<Account> &accounts, const GoldConfig &config);
// Ids of the cash accounts with the gold service in the gold account's half
// of the country.
QList<AccountId> linkedCandidatesOf(const Account &goldAccount, const QList<Account> &accounts);
// Ids of the cash accounts with the gold service, whatever their half of
// the country; only the one numbered `number` when it is given.
QList<AccountId> goldCashCandidates(const QList<Account> &accounts, const QString &number = QString());
// The showcase's account of a karat nobody holds yet, numbered by
// goldPlaceholderAccountNumber.
Account goldPlaceholderAccount(const QString &karat);
// The rial account a non-customer's showcase prices against.
AccountId nonCustomerLinkedAccount();

// The services of the gold account's karat: the northern list for a
// northern account, the southern one otherwise; none when no type matches.
std::optional<QList<OptionItem>> goldTypeServicesOf(const Account &goldAccount, const GoldConfig &config);
// The first configured karat the customer holds no gold account of; an
// empty option when he holds every one, none when nothing is configured.
std::optional<OptionItem> firstUnheldGoldType(const QList<Account> &accounts, const GoldConfig &config);
// The index of the account held before among the ids, else 0; -1 for none.
int indexOfSelected(const QList<AccountId> &accounts, const std::optional<QString> &previousValue);

// The linked account chosen before (its stored value) when it is still a
// candidate, else the first candidate; none without candidates.
std::optional<AccountId> restoredLinkedAccount(const QList<AccountId> &candidates, const std::optional<QString> &stored);
// The secure key of a gold account's linked account.
QString linkedAccountKey(const QString &goldAccountValue);

// The body of "switch/gold/home": whether it is the first load, the two ids
// (the gold one null without an id), one unit of the gold, and the period
// only when set.
QJsonObject goldHomeRequestBody(bool firstLoad, const std::optional<AccountId> &goldAccount,
                                const AccountId &linkedAccount, const QString &goldCurrency,
                                std::optional<GoldChartPeriod> period);
// "switch/gold/charts": the home's body without "firstLoad".
QJsonObject goldChartsRequestBody(const std::optional<AccountId> &goldAccount, const AccountId &linkedAccount,
                                  const QString &goldCurrency, std::optional<GoldChartPeriod> period);
// "switch/gold/chart": the two accounts and the period when set.
QJsonObject goldPriceChartRequestBody(const std::optional<AccountId> &goldAccount, const AccountId &linkedAccount,
                                      std::optional<GoldChartPeriod> period);

// Where a gold service of the Home tab leads: a "buy" address followed by
// the linked and the gold account, "sell" or "internal" by the gold and the
// linked account, "withdraw" by the gold account; any other address as it
// is, with the gold account as its "account" parameter.
struct GoldServiceTarget {
    QString location;
    QVariantMap parameters;
};
GoldServiceTarget goldServiceTarget(const QString &address, const QString &linkedValue, const QString &goldValue);

// --- withdrawal -------------------------------------------------------------

// An account the withdrawal form may debit: active, the route's account,
// "21G", a gold account, of a northern branch.
bool isWithdrawalAccount(const Account &account, const QString &routeAccount);

constexpr int kMinWithdrawalQuantity = 1;
constexpr int kMaxWithdrawalQuantity = 100;
// The quantity field's message, translated; empty when the text passes.
QString withdrawalQuantityError(const QString &text, const std::function<QString(const QString &)> &translate);
// Whether a quantity is more than the balance the account id carries.
bool exceedsBalance(double quantity, const AccountId &account);

// What "Duplicate" puts into the form.
struct WithdrawalDraft {
    GoldWithdrawalRequest request; // branchId, debitAccountId and remarks of the order
    QString selectedBranch;
    int quantity = 0; // the whole part of the order's amount
    int step = 1;
};
WithdrawalDraft duplicateOrder(const GoldWithdrawalRequest &order);

} // namespace zivra::gold
