// The group transfer's bookkeeping: which payees may receive from an
// account, the batches of five, the result rows of the created transfers
// and how confirmation answers are merged into them.
#pragma once

#include "account.h"
#include "api_response.h"
#include "payee.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace zivra::transfers {

// At most this many transfers travel in one batch request.
constexpr int kBatchSize = 5;

// One created (or refused) transfer of the run.
struct GroupResult
{
    QString sequenceId;         // the part's "Content-Id" within its batch, from "1"
    ApiResponse response;       // the part's reply
    int batchIndex = 0;         // which batch of five it came from
    bool pending = false;       // to be confirmed by the next Confirm / Try again
    bool confirmSent = false;   // a confirmation of it was answered

    bool ok() const { return response.isSuccess(); }
    // Its place in the payee list, from 1.
    int position() const;
};

// The payees of the groups (deep copies) that can receive from the debit
// account: cash-out accounts in its currency and, for rials, in its half of
// the country; groups left without payees are dropped.
QList<PayeeGroup> eligibleGroups(const QList<PayeeGroup> &groups, const AccountId &from);

// The payees cut into consecutive slices of five.
QList<QList<Payee>> batchSlices(const QList<Payee> &payees);

// The sum of the payees' own amounts (0 for a payee without one).
double payeesTotal(const QList<Payee> &payees);
// The balance check: the sum may equal the balance, not pass it.
bool coveredByBalance(double total, const std::optional<CurrencyAmount> &balance);

// A result is sent for confirmation when exactly one holds: it is ok, or a
// confirmation of it was answered (a created, unconfirmed transfer, or a
// failed confirmation sent again).
void markForConfirmation(GroupResult &result);
// One row of a confirmation answer, matched by batch and sequence id.
void mergeConfirmation(QList<GroupResult> &results, const GroupResult &answer);
// The rows a confirmation batch refused as a whole stands for: every pending
// result of that batch, with the batch's own status.
QList<GroupResult> placeholderResults(const QList<GroupResult> &pendingOfBatch, const ApiResponse &batchReply,
                                      int batchIndex);
// A confirmed transfer did not succeed.
bool hasFailures(const QList<GroupResult> &results);
// Created transfers that were never confirmed.
bool hasUnconfirmed(const QList<GroupResult> &results);

// The results of one batch reply, each with its batch index.
QList<GroupResult> resultsOf(const ApiResponse &reply, int batchIndex);

// What a result row shows: "mark" ("number", "tick", "cross"), "number",
// "busy", "title", "subtitle", "label" and "amount".
QVariantMap resultRow(const GroupResult &result, const std::function<QString(const QString &)> &translate);

} // namespace zivra::transfers
