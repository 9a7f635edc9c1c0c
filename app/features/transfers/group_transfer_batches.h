// The group transfer's batch requests: every payee's internal transfer is
// created and read back in batches of five, then the created ones are
// confirmed in batches of five, one batch after the other.
#pragma once

#include "group_transfer_rules.h"

#include "batch_requests.h"
#include "transfer_requests.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace zivra::transfers {

// One batch request with its parts.
using BatchSender = std::function<QCoro::Task<BatchOutcome>(QList<BatchPart> parts)>;

// The bank's batch request, as the group transfer reaches it: compose
// sends it through the API client, tests give a fake bank.
class GroupBatches
{
public:
    virtual ~GroupBatches() = default;
    // A failed transport or a refused batch comes back in the outcome.
    virtual QCoro::Task<BatchOutcome> send(QList<BatchPart> parts) = 0;
};

// The creation parts of one slice: the template with each payee's id and
// own amount.
QList<BatchPart> createParts(const TransferPayout &payout, const QList<Payee> &slice);
// The read-back parts of a slice's creation results ("null" for a result
// without payment id).
QList<BatchPart> readParts(const QList<GroupResult> &created);
// The confirmation parts of one chunk: its pending results, each keeping
// its own sequence id.
QList<BatchPart> confirmParts(const QList<GroupResult> &chunk);

struct GroupRun
{
    // The refusing reply when a batch was refused; else the last read-back's.
    ApiResponse reply;
    bool ok = false;
    QList<GroupResult> results;
};

// Creates and reads back every payee's transfer. A refused batch ends the
// run (transfers of earlier batches stay created, unconfirmed). A failed
// part keeps its creation reply, titled with the payee.
QCoro::Task<GroupRun> runGroupTransferBatches(BatchSender send, TransferPayout payout, QList<Payee> payees);

// Confirms the pending results chunk by chunk (five by position; a chunk
// without pending results sends nothing). Each answer reaches onAnswer,
// each row with its chunk's index, before the next chunk is sent; a chunk
// refused as a whole answers with placeholder rows.
QCoro::Task<> confirmGroupTransferSlices(BatchSender send, QList<GroupResult> results,
                                         std::function<void(QList<GroupResult> answer)> onAnswer);

} // namespace zivra::transfers
