// The bank's requests of a standing instruction: its creation on the path
// of its kind with the read-back of what was created, its confirmation, and
// the two-request cancellation of an active one.
#pragma once

#include "instruction_rules.h"
#include "instruction_services.h"

namespace zivra::transfers {

// POST on the kind's path; when the reply names the new instruction, GET it
// back (the read-back keeps that id when it names none itself).
QCoro::Task<PaymentInstruction> createPaymentInstruction(flow::FlowApi &api, PaymentInstruction instruction,
                                                         InstructionKind kind);
// PATCH of the created instruction, without a body.
QCoro::Task<PaymentInstruction> confirmPaymentInstructionRequest(flow::FlowApi &api, InstructionKind kind,
                                                                 QString instructionId);
// The cancellation's body: the type and the signed-in user's party id.
QJsonObject cancellationBody(const QString &partyId);
// POST on the reference's cancellation path and, when that passes, PATCH on
// it with the same body; the answer of the last request sent.
QCoro::Task<PaymentInstruction> cancelPaymentInstructionRequest(flow::FlowApi &api, QString reference,
                                                                QString partyId);

} // namespace zivra::transfers
