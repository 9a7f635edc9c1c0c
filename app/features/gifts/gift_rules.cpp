/*
 * Holds the decisions behind the gift pages as free functions that keep no state, so callers pass
 * in the accounts, gifts and dates. Claiming and accepting search the customer's accounts in
 * passes from best to worst outcome, and the order of those passes is the rule itself. Request
 * states are worked out once, then mapped to a label and an action, while chip colours read the
 * raw status. Absent optional values fall back to empty text or zero in most comparisons, so
 * missing data ends in the default branch.
 */
#include "gift_rules.h"

#include "account_filters.h"
#include "date_text.h"
#include "html_entities.h"

#include <QJsonArray>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace zivra::gifts {

namespace {

const QString kActive = QStringLiteral("ACTIVE");

// A missing status counts as not active, so such an account can't claim a gift but may be found by
// the search for dormant ones.
bool isActive(const Account &account)
{
    return account.status.value_or(QString()) == kActive;
}

QJsonObject withoutNulls(QJsonObject object)
{
    // erase() already returns the next entry, so the iterator advances only when nothing was
    // removed. Nulls inside nested objects stay.
    for (auto it = object.begin(); it != object.end();) {
        if (it.value().isNull() || it.value().isUndefined())
            it = object.erase(it);
        else
            ++it;
    }
    return object;
}

bool opensCurrency(const Account &account, const QString &currency)
{
    // An account without the list opens no currency.
    const QList<CurrencyInfo> opens = account.openCurrencies.value_or(QList<CurrencyInfo>());
    return std::any_of(opens.cbegin(), opens.cend(), [&currency](const CurrencyInfo &c) { return c.code == currency; });
}

} // namespace

double minimumGiftAmount(const QString &currency)
{
    if (currency == QLatin1String("YER"))
        return 500;
    if (currency == QLatin1String("SAR"))
        return 3;
    // Any other code, gold and an empty one included, gets this floor.
    return 1;
}

double minimumGiftTotal(const QString &currency, int receivers)
{
    // No receivers count as one, so the total never drops to zero: YER gives 500 for 0 receivers
    // and 1500 for 3.
    return minimumGiftAmount(currency) * std::max(1, receivers);
}

QString plainAmountText(double amount)
{
    // Ten decimals are written, then trailing zeros are cut. 1000 becomes "1000.0000000000", then
    // "1000." and finally "1000.0"; 2.5 ends as "2.5". The point stops the loop before it reaches
    // the zeros of the whole part.
    QString text = QString::number(amount, 'f', 10);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.append(QLatin1Char('0'));
    return text;
}

QJsonObject giftRequestBody(const GiftRequest &request)
{
    // Fields without a value are left out here, whereas giftCreateBody sends several of them as
    // explicit nulls.
    return withoutNulls(request.toJson());
}

// Builds the body by hand, since absent values are treated in two ways: groupId, amount, remarks
// and transactions are present as null, while atDate and giftRequestId are omitted.
QJsonObject giftCreateBody(const GiftSendDraft &draft)
{
    QJsonObject body;
    body.insert(QStringLiteral("groupId"), draft.groupId ? QJsonValue(*draft.groupId) : QJsonValue(QJsonValue::Null));
    // Only these two fields of the account are sent, as empty strings when absent.
    body.insert(QStringLiteral("debitAccountId"),
                QJsonObject{{QStringLiteral("displayValue"), draft.debitAccount.displayValue.value_or(QString())},
                            {QStringLiteral("value"), draft.debitAccount.value.value_or(QString())}});
    body.insert(QStringLiteral("amount"), draft.amount ? QJsonValue(draft.amount->toJson()) : QJsonValue(QJsonValue::Null));
    body.insert(QStringLiteral("remarks"), draft.remarks ? QJsonValue(*draft.remarks) : QJsonValue(QJsonValue::Null));
    body.insert(QStringLiteral("type"), giftTypeName(draft.type));
    body.insert(QStringLiteral("transactions"), QJsonValue(QJsonValue::Null));
    if (draft.atDate && draft.atDate->isValid())
        body.insert(QStringLiteral("atDate"), formatDateTimeMinutes(*draft.atDate));
    if (draft.giftRequestId && !draft.giftRequestId->isEmpty())
        body.insert(QStringLiteral("giftRequestId"), *draft.giftRequestId);
    // Only groupPayee gives "group"; the other payee kinds are sent as "payee".
    body.insert(QStringLiteral("processType"),
                draft.payeeKind == GiftPayeeType::groupPayee ? QStringLiteral("group") : QStringLiteral("payee"));
    QJsonArray payees;
    for (const Payee &receiver : draft.receivers) {
        payees.append(QJsonObject{
            {QStringLiteral("amount"), receiver.amount ? QJsonValue(receiver.amount->toJson()) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("payeeId"), receiver.id ? QJsonValue(*receiver.id) : QJsonValue(QJsonValue::Null)},
        });
    }
    body.insert(QStringLiteral("payees"), payees);
    return body;
}

// A zero or negative amount fails just like a missing one. An empty list passes, so callers that
// need a receiver must check for that themselves.
bool receiversHaveAmounts(const QList<Payee> &receivers)
{
    return std::all_of(receivers.cbegin(), receivers.cend(), [](const Payee &p) {
        return p.amount && p.amount->amount && *p.amount->amount > 0;
    });
}

// Adds the bare numbers without looking at currencies, so the receivers must share one. A missing
// amount adds 0.
double receiversTotal(const QList<Payee> &receivers)
{
    double total = 0;
    for (const Payee &p : receivers)
        total += p.amount ? p.amount->amount.value_or(0) : 0;
    return total;
}

// Presets are offered only for YER and only when no request is being answered. The free entry is
// appended in every case, so the list is never empty and ends with it.
QList<CurrencyAmount> quickGiftAmounts(const QString &currency, bool answersRequest)
{
    QList<CurrencyAmount> entries;
    if (currency == QLatin1String("YER") && !answersRequest) {
        for (double value : {1000.0, 2000.0, 3000.0, 5000.0}) {
            CurrencyAmount entry;
            entry.amount = value;
            entry.currency = currency;
            entries.append(entry);
        }
    }
    // Here the currency field carries a label to show, not a code. The zero amount is what
    // isFreeAmount recognises the entry by, so no preset may be 0.
    CurrencyAmount free;
    free.amount = 0.0;
    free.currency = QStringLiteral("Add other amount");
    entries.append(free);
    return entries;
}

bool isFreeAmount(const CurrencyAmount &entry)
{
    return entry.amount.value_or(0) == 0;
}

QDateTime firstSendDate(const QDateTime &now)
{
    // Counts elapsed seconds, so across a clock change the local time of day can shift.
    return now.addSecs(24 * 3600);
}

QDateTime lastSendDate(const QDateTime &now)
{
    const int year = now.date().year();
    // Rounds up to the start of the next decade: 2024 gives 2024 - 4 + 10 = 2030. Going back 24
    // hours from midnight on 1 January 2030 makes the limit 31 December 2029 at 00:00, in the time
    // zone of "now".
    const QDate nextDecade(year - year % 10 + 10, 1, 1);
    return QDateTime(nextDecade, QTime(0, 0), now.timeZone()).addSecs(-24 * 3600);
}

GiftArea senderArea(const GiftDetails &gift)
{
    if (!gift.debitAccountId || gift.debitAccountId->value.value_or(QString()).isEmpty())
        return GiftArea::unknown;
    // The first three characters of the debit account's value are its branch code; a code outside
    // the northern list counts as south. Without an account value the area stays unknown.
    return northBranchCodes().contains(gift.debitAccountId->value->left(3)) ? GiftArea::north : GiftArea::south;
}

GiftArea accountArea(const Account &account)
{
    return isNorthAccount(account) ? GiftArea::north : GiftArea::south;
}

// Area matters only for YER accounts. For those, an unknown sender area is refused.
bool isSameAreaStrict(const Account &account, GiftArea sender)
{
    if (accountCurrencyCode(account) != QLatin1String("YER"))
        return true;
    return sender != GiftArea::unknown && sender == accountArea(account);
}

// Differs from the strict check in one case: a YER account passes when the sender's area is
// unknown.
bool isSameAreaLenient(const Account &account, GiftArea sender)
{
    if (sender == GiftArea::unknown || sender == accountArea(account))
        return true;
    return accountCurrencyCode(account) != QLatin1String("YER");
}

bool isGoldCurrency(const QString &currency)
{
    return currency == QLatin1String("21G") || currency == QLatin1String("24G");
}

// Tries outcomes in order: an active account that can take the gift, a dormant one, then an
// account from which the currency could be opened. A later outcome is reached only when the
// earlier searches found nothing.
ClaimDecision decideClaim(const QList<Account> &accounts, const GiftDetails &gift)
{
    ClaimDecision decision;
    const QString currency = gift.amount ? gift.amount->currency : QString();
    decision.currency = currency;
    const bool gold = isGoldCurrency(currency);
    const GiftArea sender = senderArea(gift);
    // Gold gifts accept any kind of account in their currency; other gifts need a cash account.
    const auto kindFits = [gold](const Account &a) { return gold || isCashAccount(a); };

    for (const Account &a : accounts) {
        if (isActive(a) && accountCurrencyCode(a) == currency && isSameAreaStrict(a, sender) && kindFits(a))
            decision.accounts.append(a);
    }
    if (decision.accounts.size() == 1) {
        decision.kind = ClaimDecision::Claim;
        return decision;
    }
    // With several matches, decision.accounts holds the candidates in the order they were given.
    if (decision.accounts.size() > 1) {
        decision.kind = ClaimDecision::Choose;
        return decision;
    }
    // Uses the lenient area check, so a YER gift of unknown origin, which no active account passes
    // above, can still lead to a dormant account. The first match in the list wins.
    for (const Account &a : accounts) {
        if (!isActive(a) && accountCurrencyCode(a) == currency && isSameAreaLenient(a, sender) && kindFits(a)) {
            decision.kind = ClaimDecision::Dormant;
            decision.dormantNumber = a.id ? a.id->value.value_or(QString()) : QString();
            return decision;
        }
    }
    // Looks for a cash account in another currency that lists the gift's currency among those it
    // can open. The area check applies to that account's own currency, so it can only turn away
    // YER accounts.
    const bool openable = std::any_of(accounts.cbegin(), accounts.cend(), [&](const Account &a) {
        return isCashAccount(a) && accountCurrencyCode(a) != currency && opensCurrency(a, currency)
            && isSameAreaLenient(a, sender);
    });
    decision.kind = !openable ? ClaimDecision::NoAccount : gold ? ClaimDecision::OpenGold : ClaimDecision::OpenCurrency;
    return decision;
}

// Makes a choice for gold requests only; others return with the kind's default value, and the
// prompt doesn't ask for them.
AcceptDecision decideAccept(const QList<Account> &accounts, const GiftRequest &request)
{
    AcceptDecision decision;
    const QString currency = request.amount ? request.amount->currency : QString();
    decision.currency = currency;
    if (!request.amount || !isGoldCurrency(currency))
        return decision;
    // Runs through the whole list before dormant accounts are considered, so an active gold
    // account that allows gifts wins even when an inactive one comes earlier.
    for (const Account &a : accounts) {
        if (isActive(a) && isGoldInRequestCurrency(a, currency) && allowsGifts(a)) {
            decision.kind = AcceptDecision::SendFromGold;
            decision.account = a.id ? a.id->value.value_or(QString()) : QString();
            return decision;
        }
    }
    for (const Account &a : accounts) {
        if (isInactiveInRequestCurrency(a, currency)) {
            decision.kind = AcceptDecision::Dormant;
            decision.dormantNumber = a.id ? a.id->value.value_or(QString()) : QString();
            return decision;
        }
    }
    decision.kind = AcceptDecision::WrongType;
    return decision;
}

namespace {

// Only the first transaction counts. The result is empty both when there is none and when it has
// no status.
std::optional<QString> firstTransactionStatus(const GiftRequest &request)
{
    if (!request.gift || !request.gift->transactions || request.gift->transactions->isEmpty())
        return std::nullopt;
    return request.gift->transactions->first().status;
}

} // namespace

RequestState requestState(const GiftRequest &request)
{
    const qint64 status = request.status.value_or(0);
    // Status 2 alone doesn't say whether the gift was collected, so the first transaction decides:
    // "1" is sent and "2" is received. An empty optional equals neither string and ends as other.
    if (status == 2) {
        const std::optional<QString> first = firstTransactionStatus(request);
        if (first == QStringLiteral("1"))
            return RequestState::sent;
        if (first == QStringLiteral("2"))
            return RequestState::received;
        return RequestState::other;
    }
    if (request.status && status == 1)
        return RequestState::pendingApproval;
    if (request.status && status == -1)
        return RequestState::rejected;
    return RequestState::other;
}

QString requestStateLabel(RequestState state)
{
    switch (state) {
    case RequestState::sent:
        return QStringLiteral("Sent");
    case RequestState::received:
        return QStringLiteral("Received");
    case RequestState::pendingApproval:
        return QStringLiteral("Pending approval");
    case RequestState::rejected:
        return QStringLiteral("Rejected");
    case RequestState::other:
        break;
    }
    // The state other has no label, so the caller gets an empty string.
    return {};
}

// Goes by the raw status, not by RequestState: status 2 is green even where requestState answers
// other. Rejected, missing and unknown statuses share the last colour.
QString requestChipColour(const GiftRequest &request)
{
    const qint64 status = request.status.value_or(0);
    if (request.status && status == 2)
        return QStringLiteral("#4CAF50");
    if (request.status && status == 1)
        return QStringLiteral("#9E9E9E");
    return QStringLiteral("#F44336");
}

RequestAction requestAction(RequestState state)
{
    switch (state) {
    case RequestState::sent:
        return RequestAction::harvest;
    case RequestState::pendingApproval:
        return RequestAction::share;
    case RequestState::received:
        return RequestAction::reRequest;
    default:
        // Covers rejected and other, which offer no action.
        return RequestAction::none;
    }
}

// Reads the same first transaction that decides the sent state. An empty result means a link in
// the chain from gift to sharing is missing.
QString harvestToken(const GiftRequest &request)
{
    if (!request.gift || !request.gift->transactions || request.gift->transactions->isEmpty())
        return {};
    const GiftDetails &first = request.gift->transactions->first();
    return first.sharing ? first.sharing->txnToken.value_or(QString()) : QString();
}

// The flag tells the caller whether to translate. Type other with the remark "A &amp; B" gives "A
// & B" and false; with an empty remark it gives the type's name and true. It is cleared first, so
// the early returns leave it defined.
QString occasionText(std::optional<GiftType> type, const std::optional<QString> &remarks, bool *isKey)
{
    if (isKey)
        *isKey = false;
    if (!type)
        return {};
    if (*type == GiftType::other && remarks && !remarks->isEmpty())
        return decodeHtmlEntities(*remarks);
    if (isKey)
        *isKey = true;
    return giftTypeName(*type);
}

bool isScheduledGift(const Gift &gift)
{
    return gift.status && *gift.status == 5;
}

bool isPendingTransaction(const GiftDetails &transaction)
{
    // Transaction statuses are text, unlike the numeric gift status. A missing one isn't pending.
    const QString status = transaction.status.value_or(QString());
    return status == QLatin1String("0") || status == QLatin1String("1");
}

QString transactionStatusLabel(const Gift &gift, const GiftDetails &transaction, bool onCard)
{
    // Scheduled replaces the transaction's own status only on a card; the receipt passes false and
    // so shows the real one.
    if (onCard && isScheduledGift(gift))
        return QStringLiteral("Scheduled");
    const QString status = transaction.status.value_or(QString());
    if (status == QLatin1String("2"))
        return QStringLiteral("Received");
    if (isPendingTransaction(transaction))
        return QStringLiteral("Pending");
    if (status == QLatin1String("3"))
        return QStringLiteral("Got back");
    return {};
}

QString transactionChipColour(const Gift &gift, const GiftDetails &transaction)
{
    // Unlike the label, the colour has no card switch: a scheduled gift takes this one wherever it
    // is asked for.
    if (isScheduledGift(gift))
        return QStringLiteral("#B8860B");
    const QString status = transaction.status.value_or(QString());
    if (isPendingTransaction(transaction))
        return QStringLiteral("#F44336");
    if (status == QLatin1String("3"))
        return QStringLiteral("#9E9E9E");
    // Reached by received transactions, and also by a missing or unknown status, for which
    // transactionStatusLabel gives no text.
    return QStringLiteral("#4CAF50");
}

QString firstCapital(const QString &text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

// A null transaction means a receipt for the whole gift, with its total and number of receivers;
// otherwise id, reference, amount and receiver come from that one transaction. Account, occasion,
// remarks and date are the gift's in both cases.
Receipt sentGiftReceipt(const Gift &gift, const GiftDetails *transaction,
                        const std::function<QString(const QString &)> &translate)
{
    Receipt fields;
    QString title = translate(QStringLiteral("Gift"));
    if (!transaction) {
        const int receivers = gift.transactions ? int(gift.transactions->size()) : 0;
        // With three transactions and untranslated words, this makes "Gift to (3 Persons)".
        title += QLatin1Char(' ') + translate(QStringLiteral("to")) + QStringLiteral(" (") + QString::number(receivers)
            + QLatin1Char(' ') + translate(QStringLiteral("Persons")) + QLatin1Char(')');
        fields.id = gift.id;
        fields.amount = gift.amount;
    } else {
        const QString label = transactionStatusLabel(gift, *transaction, false);
        if (!label.isEmpty())
            title += QLatin1Char(' ') + firstCapital(translate(label));
        if (transaction->id)
            fields.id = QString::number(*transaction->id);
        fields.referenceId = transaction->externalReferenceId;
        fields.amount = transaction->amount;
        if (transaction->payee) {
            fields.receiverName = decodeHtmlEntities(transaction->payee->nickName.value_or(QString()));
            fields.receiverNumber = decodeHtmlEntities(transaction->payee->transferValue.value_or(QString()));
        }
    }
    fields.title = title;
    if (gift.debitAccountId)
        fields.debitAccountId = IdValue{gift.debitAccountId->displayValue, gift.debitAccountId->value};
    const QString occasion = gift.type ? firstCapital(translate(giftTypeName(*gift.type))) : QString();
    // The line break is added even when the occasion or the remark is empty, so the remark stays
    // on the second line.
    fields.remarks = occasion + QLatin1Char('\n') + decodeHtmlEntities(gift.remarks.value_or(QString()));
    fields.date = gift.date;
    return Receipt::init(fields);
}

QVariantMap sentGiftReceiptQuery(const GiftDetails *transaction)
{
    // An empty map stands for the whole gift, and also results when the transaction has no id.
    if (!transaction || !transaction->id)
        return {};
    return {{QStringLiteral("transactionId"), QString::number(*transaction->id)}};
}

// Days come out in the order they first appear, without sorting, and gifts keep their order within
// a day. Gifts dated 5, 4 and 5 May give two groups, 5 May with two gifts and then 4 May. A gift
// without a valid date is put under today.
QList<GiftDay> giftsByDay(const QList<Gift> &gifts, const QDate &today)
{
    QList<GiftDay> days;
    for (const Gift &gift : gifts) {
        const QDate day = gift.date && gift.date->isValid() ? gift.date->date() : today;
        auto found = std::find_if(days.begin(), days.end(), [&day](const GiftDay &d) { return d.day == day; });
        if (found == days.end())
            days.append(GiftDay{day, {gift}});
        else
            found->gifts.append(gift);
    }
    return days;
}

// Counts transactions, not gifts: one gift with three and one without any give 3.
int loadedTransactions(const QList<Gift> &gifts)
{
    int count = 0;
    for (const Gift &gift : gifts)
        count += gift.transactions ? int(gift.transactions->size()) : 0;
    return count;
}

} // namespace zivra::gifts
