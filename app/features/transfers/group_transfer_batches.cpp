/*
 * Turns payees into batch parts and runs them in two phases. Creation posts one slice, reads back
 * what it made and only then moves on to the next slice; confirmation later patches the pending
 * results chunk by chunk. Rows of different requests are tied together by their sequence id within
 * a batch and the index of that batch, so the order of parts and the counting of chunks matter. A
 * request is awaited before the next one goes out.
 */
#include "group_transfer_batches.h"

#include "flow_services.h"

namespace zivra::transfers {

namespace {

const QString kTransfers = QStringLiteral("/payments/transfers/internal");

QString paymentPath(const ApiResponse &reply)
{
    const QString id = reply.paymentId.value_or(QString());
    // A missing id still yields a path, so the read-back batch keeps one part per creation result
    // and the sequence ids stay aligned.
    return kTransfers + QLatin1Char('/') + (id.isEmpty() ? QStringLiteral("null") : flow::pathSegment(id));
}

} // namespace

QList<BatchPart> createParts(const TransferPayout &payout, const QList<Payee> &slice)
{
    QList<BatchPart> parts;
    for (const Payee &payee : slice) {
        TransferPayout one = payout;
        one.payeeId = payee.id;
        one.amount = payee.amount;
        parts.append({QStringLiteral("POST"), kTransfers, one.toJson(), std::nullopt});
    }
    return parts;
}

QList<BatchPart> readParts(const QList<GroupResult> &created)
{
    QList<BatchPart> parts;
    for (const GroupResult &result : created)
        parts.append({QStringLiteral("GET"), paymentPath(result.response), std::nullopt, std::nullopt});
    return parts;
}

QList<BatchPart> confirmParts(const QList<GroupResult> &chunk)
{
    QList<BatchPart> parts;
    for (const GroupResult &result : chunk) {
        // The sequence id is passed on explicitly because skipping settled results would otherwise
        // shift the numbering: with only results 2 and 5 pending, the parts still carry their own
        // ids.
        if (result.pending)
            parts.append({QStringLiteral("PATCH"), paymentPath(result.response), std::nullopt, result.sequenceId});
    }
    return parts;
}

QCoro::Task<GroupRun> runGroupTransferBatches(BatchSender send, TransferPayout payout, QList<Payee> payees)
{
    GroupRun run;
    const QList<QList<Payee>> slices = batchSlices(payees);
    // Without payees no request is sent, and the caller gets an error reply with ok left false.
    if (slices.isEmpty()) {
        run.reply = ApiResponse::unknownError();
        co_return run;
    }
    for (int index = 0; index < slices.size(); ++index) {
        const QList<Payee> &slice = slices.at(index);
        const QList<BatchPart> createBatch = createParts(payout, slice);
        const BatchOutcome created = co_await send(createBatch);
        if (!created.envelope.isSuccess()) {
            run.reply = created.envelope;
            co_return run;
        }
        const QList<GroupResult> createdRows = resultsOf(created.envelope, index);
        const QList<BatchPart> readBatch = readParts(createdRows);
        const BatchOutcome read = co_await send(readBatch);
        if (!read.envelope.isSuccess()) {
            run.reply = read.envelope;
            co_return run;
        }
        for (GroupResult row : resultsOf(read.envelope, index)) {
            if (!row.ok()) {
                // The creation's own reply says why, titled with its payee.
                for (const GroupResult &first : createdRows) {
                    // Sequence ids count from 1 and list positions from 0, so "3" means
                    // slice.at(2). Text that is no number converts to 0, gives -1 and is skipped,
                    // leaving the read-back row as it is.
                    const int position = row.sequenceId.toInt() - 1;
                    if (first.sequenceId != row.sequenceId || position < 0 || position >= slice.size())
                        continue;
                    const Payee &payee = slice.at(position);
                    GroupResult replaced = first;
                    TransactionItem item = replaced.response.transferDetails.value_or(TransactionItem());
                    item.description = payee.nickName.value_or(QString()) + QStringLiteral(" - ")
                        + payee.accountName.value_or(QString());
                    replaced.response.transferDetails = item;
                    row = replaced;
                    break;
                }
            }
            run.results.append(row);
        }
        run.reply = read.envelope;
    }
    // Reached only when no batch was refused; on an early return the results gathered so far stay
    // in the run, but ok is false.
    run.ok = true;
    co_return run;
}

QCoro::Task<> confirmGroupTransferSlices(BatchSender send, QList<GroupResult> results,
                                         std::function<void(QList<GroupResult> answer)> onAnswer)
{
    // The index also advances for a chunk that is skipped, so it keeps naming the chunk's
    // position. Assuming batches of five, 12 results start chunks at 0, 5 and 10 with indexes 0, 1
    // and 2, even if the second sends nothing.
    for (qsizetype start = 0, chunkIndex = 0; start < results.size(); start += kBatchSize, ++chunkIndex) {
        const QList<GroupResult> chunk = results.mid(start, kBatchSize);
        const QList<BatchPart> parts = confirmParts(chunk);
        if (parts.isEmpty())
            continue;
        const BatchOutcome answer = co_await send(parts);
        QList<GroupResult> rows;
        // A failed envelope can still carry results per part; those are used in preference to
        // placeholders.
        if (answer.envelope.isSuccess() || answer.envelope.batchResults) {
            rows = resultsOf(answer.envelope, int(chunkIndex));
        } else {
            // Only pending results were sent, so only they get a placeholder; settled ones of the
            // chunk must not be overwritten.
            QList<GroupResult> pending;
            for (const GroupResult &r : chunk) {
                if (r.pending)
                    pending.append(r);
            }
            rows = placeholderResults(pending, answer.envelope, int(chunkIndex));
        }
        if (onAnswer)
            onAnswer(rows);
    }
}

} // namespace zivra::transfers
