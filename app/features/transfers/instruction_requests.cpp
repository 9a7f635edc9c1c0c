/*
 * Sends a standing instruction's requests through flow::FlowApi as coroutines and turns the JSON
 * replies into PaymentInstruction values. Creation and confirmation both start from the path
 * instructionPath gives for a kind, so a confirmation needs the kind the instruction was created
 * with. Cancellation has a path of its own, built from a reference. Nothing is kept between calls:
 * the caller carries the id or the reference from one to the next.
 */
#include "instruction_requests.h"

#include "flow_services.h"

namespace zivra::transfers {

QCoro::Task<PaymentInstruction> createPaymentInstruction(flow::FlowApi &api, PaymentInstruction instruction,
                                                         InstructionKind kind)
{
    const QString path = instructionPath(kind);
    const QJsonObject posted = co_await api.send(QStringLiteral("POST"), path, instruction.toJson());
    PaymentInstruction created = PaymentInstruction::fromJson(posted);
    // Without an id there is nothing to read back, so the POST's own reply goes to the caller,
    // with whatever status it holds.
    if (!created.instructionId || created.instructionId->isEmpty())
        co_return created;
    const QString id = *created.instructionId;
    const QJsonObject read = co_await api.send(QStringLiteral("GET"), path + QLatin1Char('/') + flow::pathSegment(id),
                                           std::nullopt);
    PaymentInstruction readBack = PaymentInstruction::fromJson(read);
    if (!readBack.instructionId)
        readBack.instructionId = id;
    co_return readBack;
}

QCoro::Task<PaymentInstruction> confirmPaymentInstructionRequest(flow::FlowApi &api, InstructionKind kind,
                                                                 QString instructionId)
{
    const QString path = instructionPath(kind) + QLatin1Char('/') + flow::pathSegment(instructionId);
    const QJsonObject body = co_await api.send(QStringLiteral("PATCH"), path, std::nullopt);
    co_return PaymentInstruction::fromJson(body);
}

QJsonObject cancellationBody(const QString &partyId)
{
    // The same id fills both parts, displayValue as well as value.
    return QJsonObject{{QStringLiteral("instructionType"), QStringLiteral("REC")},
                       {QStringLiteral("partyId"), QJsonObject{{QStringLiteral("displayValue"), partyId},
                                                               {QStringLiteral("value"), partyId}}}};
}

QCoro::Task<PaymentInstruction> cancelPaymentInstructionRequest(flow::FlowApi &api, QString reference,
                                                                QString partyId)
{
    const QString path = QStringLiteral("payments/instructions/cancellation/") + flow::pathSegment(reference);
    const QJsonObject body = cancellationBody(partyId);
    const QJsonObject started = co_await api.send(QStringLiteral("POST"), path, body);
    PaymentInstruction result = PaymentInstruction::fromJson(started);
    // A missing status counts as failure too: the PATCH goes out only after an explicit success.
    if (!result.status || !result.status->isSuccess())
        co_return result;
    const QJsonObject finished = co_await api.send(QStringLiteral("PATCH"), path, body);
    co_return PaymentInstruction::fromJson(finished);
}

} // namespace zivra::transfers
