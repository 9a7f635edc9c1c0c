#include "group_transfer_rules.h"

#include <QJsonArray>
#include <QLocale>

namespace zivra::transfers {

namespace {

// Prefers the payee's full account; otherwise builds an id with only its value set from the
// account number, which is empty when the payee has neither.
AccountId payeeAccount(const Payee &payee)
{
    if (payee.account)
        return *payee.account;
    AccountId id;
    id.value = payee.accountNumber.value_or(QString());
    return id;
}

bool inNorth(const AccountId &id)
{
    return northBranchCodes().contains(id.branchCode());
}

QString codeOf(const ApiResponse &response)
{
    return response.status && response.status->message ? response.status->message->code.value_or(QString()) : QString();
}

} // namespace

// Sequence "2" of batch 1 gives 2 + 5 * 1 = 7. An id that is not a number counts as 0.
int GroupResult::position() const
{
    return sequenceId.toInt() + kBatchSize * batchIndex;
}

QList<PayeeGroup> eligibleGroups(const QList<PayeeGroup> &groups, const AccountId &from)
{
    // If the copies cannot be read back from JSON, the list is empty and no group is offered.
    const QString currency = accountCurrency(from);
    // Copies through their JSON form, so the loaded groups stay untouched.
    const QList<PayeeGroup> copies = PayeeGroup::listFromJson(PayeeGroup::listToJson(groups)).value_or(QList<PayeeGroup>());
    QList<PayeeGroup> out;
    for (PayeeGroup group : copies) {
        QList<Payee> kept;
        for (const Payee &payee : group.listPayees.value_or(QList<Payee>())) {
            const AccountId account = payeeAccount(payee);
            if (!isCashOutType(account) || accountCurrency(account) != currency)
                continue;
            // Only rial transfers compare regions: both accounts must be in the north list or both
            // outside it.
            if (currency == QLatin1String("YER") && inNorth(account) != inNorth(from))
                continue;
            kept.append(payee);
        }
        if (kept.isEmpty())
            continue;
        group.listPayees = kept;
        out.append(group);
    }
    return out;
}

// Twelve payees give slices of 5, 5 and 2, as mid() stops at the end of the list; no payees give
// no slices. The order is kept, which position() relies on.
QList<QList<Payee>> batchSlices(const QList<Payee> &payees)
{
    QList<QList<Payee>> slices;
    for (qsizetype i = 0; i < payees.size(); i += kBatchSize)
        slices.append(payees.mid(i, kBatchSize));
    return slices;
}

double payeesTotal(const QList<Payee> &payees)
{
    double total = 0.0;
    for (const Payee &payee : payees)
        total += payee.amount ? payee.amount->amount.value_or(0.0) : 0.0;
    return total;
}

bool coveredByBalance(double total, const std::optional<CurrencyAmount> &balance)
{
    // A missing balance counts as 0. Comparing whole cents absorbs binary noise: 0.1 + 0.2 against
    // 0.3 becomes 30 <= 30.
    const double available = balance ? balance->amount.value_or(0.0) : 0.0;
    // Cents decide: 0.005 of rounding noise never refuses an equal amount.
    return qRound64(total * 100.0) <= qRound64(available * 100.0);
}

void markForConfirmation(GroupResult &result)
{
    // Created but unconfirmed (ok, not sent) and failed confirmation (not ok, sent) become
    // pending; a refused creation and a confirmed transfer do not.
    result.pending = result.ok() != result.confirmSent;
}

void mergeConfirmation(QList<GroupResult> &results, const GroupResult &answer)
{
    for (GroupResult &result : results) {
        if (result.batchIndex != answer.batchIndex || result.sequenceId != answer.sequenceId)
            continue;
        if (!result.ok() && !result.confirmSent)
            return; // never created: nothing to confirm
        // Only the status and reference are replaced, so the transferDetails from creation stay
        // for the row's title, subtitle and amount.
        result.response.status = answer.response.status;
        result.response.externalReferenceId = answer.response.externalReferenceId;
        result.pending = false;
        result.confirmSent = true;
        return;
    }
}

QList<GroupResult> placeholderResults(const QList<GroupResult> &pendingOfBatch, const ApiResponse &batchReply,
                                      int batchIndex)
{
    QList<GroupResult> out;
    for (const GroupResult &pending : pendingOfBatch) {
        GroupResult r;
        r.sequenceId = pending.sequenceId;
        r.response.status = batchReply.status;
        if (!r.response.status) {
            // A refusal without a status block still reads as a failure.
            r.response = ApiResponse::unknownError();
        }
        r.batchIndex = batchIndex;
        out.append(r);
    }
    return out;
}

bool hasFailures(const QList<GroupResult> &results)
{
    for (const GroupResult &r : results) {
        // A transfer refused at creation has confirmSent false and is not counted here.
        if (!r.ok() && r.confirmSent)
            return true;
    }
    return false;
}

bool hasUnconfirmed(const QList<GroupResult> &results)
{
    for (const GroupResult &r : results) {
        if (r.ok() && !r.confirmSent)
            return true;
    }
    return false;
}

QList<GroupResult> resultsOf(const ApiResponse &reply, int batchIndex)
{
    // A reply without batch results gives an empty list. Both flags start false, so new results
    // are not pending until markForConfirmation has run.
    QList<GroupResult> out;
    for (const BatchItemResult &item : reply.batchResults.value_or(QList<BatchItemResult>())) {
        GroupResult r;
        r.sequenceId = item.sequenceId.value_or(QString());
        r.response = item.response ? **item.response : ApiResponse::unknownError();
        r.batchIndex = batchIndex;
        out.append(r);
    }
    return out;
}

QVariantMap resultRow(const GroupResult &result, const std::function<QString(const QString &)> &translate)
{
    const auto tr = [&translate](const QString &key) { return translate ? translate(key) : key; };
    QVariantMap row;
    const bool ok = result.ok();
    // The number shows only while a created transfer awaits confirmation; a failure at either
    // stage shows a cross.
    row.insert(QStringLiteral("mark"), result.confirmSent ? (ok ? QStringLiteral("tick") : QStringLiteral("cross"))
                                                          : (ok ? QStringLiteral("number") : QStringLiteral("cross")));
    row.insert(QStringLiteral("number"), result.position());
    row.insert(QStringLiteral("busy"), result.pending);
    row.insert(QStringLiteral("ok"), ok);
    const std::optional<TransactionItem> &details = result.response.transferDetails;
    row.insert(QStringLiteral("title"), details ? tr(details->description.value_or(QString())) : QString());
    row.insert(QStringLiteral("subtitle"), details ? details->name.value_or(QString()) : QString());
    QString label;
    // A created, unconfirmed transfer has no label. Otherwise the reference comes first, then the
    // translated message title or its code, and for failures the general error message last.
    if (!(ok && !result.confirmSent)) {
        label = result.response.externalReferenceId.value_or(QString());
        if (label.isEmpty() && result.response.status && result.response.status->message)
            label = tr(result.response.status->message->title.value_or(codeOf(result.response)));
        if (label.isEmpty() && !ok)
            label = result.response.errorMessage();
    }
    row.insert(QStringLiteral("label"), label);
    QString amount;
    // A missing or zero amount leaves the text empty. An empty currency is taken as YER, shown
    // without decimals: 1500 reads "1,500", while 1234.5 in another currency reads "1,234.50".
    if (details && details->amount && details->amount->amount.value_or(0.0) > 0.0) {
        const QString currency = details->amount->currency.isEmpty() ? QStringLiteral("YER") : details->amount->currency;
        const int decimals = currency == QLatin1String("YER") ? 0 : 2;
        amount = QLocale(QLocale::English).toString(*details->amount->amount, 'f', decimals) + QLatin1Char(' ') + tr(currency);
    }
    row.insert(QStringLiteral("amount"), amount);
    return row;
}

} // namespace zivra::transfers
