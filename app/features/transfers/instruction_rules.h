// The standing-instruction form's small rules: where an instruction of a
// kind is sent, which accounts and payees it may go to, the dates the
// picker offers, the checks of the Setup step, and the texts of its
// summary and details.
#pragma once

#include "account.h"
#include "payee.h"
#include "purposes.h"
#include "transfer_records.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace zivra::transfers {

using Translate = std::function<QString(const QString &)>;

enum class InstructionKind { SelfTransfer, InternalFundTransfer, DomesticTransfer };

// The creation path of a kind (also the confirmation path's start).
QString instructionPath(InstructionKind kind);

// Own-account destinations: not the debit account itself.
bool notSameAccount(const Account &candidate, const Account &from);
// A rial candidate only with the same north flag as the debit account;
// any other candidate only when its number's currency is not rials.
bool sameRialRegionByFlag(const Account &candidate, const Account &from);
// The own accounts a self instruction from `from` may go to.
QList<Account> ownInstructionDestinations(const QList<Account> &own, const Account &from);
// A looked-up account is the payee's own account ("d" stands for none).
bool sameAccountNumber(const Account &candidate, const Account &payeeRow);

// A saved payee as a row of the To Account step: the number as value, the
// account name as display value and label (a domestic payee's label adds
// " - " and its translated bank), the payee id as party id.
Account payeeAsAccount(const Payee &payee, const Translate &translate);
// The rows of every payee of the groups, in group order.
QList<Account> payeeRows(const QList<PayeeGroup> &groups, const Translate &translate);
// The payee id a row carries; empty for an own account.
QString payeeIdOf(const Account &row);
// Whether a payee row stands for an account of this bank (20 characters).
bool isInternalPayeeRow(const Account &row);

// The picker's bounds: tomorrow, and 31 December of the current decade's
// last year (2026 gives 2029-12-31, 2030 gives 2039-12-31).
QDate firstInstructionDate(const QDate &today);
QDate lastInstructionDate(const QDate &today);
// The day a picker opens on: the text's date, else tomorrow.
QDate pickerStartDate(const QString &text, const QDate &today);

// The check of the instances field while typing: empty when valid.
QString instancesError(const QString &text, const Translate &translate);
// The check of the end date under its field: empty when valid.
QString endDateError(const QString &startText, const QString &endText, const Translate &translate);

// The schedule summary under the passed Setup step.
QString scheduleSummary(const QString &frequencyText, const QString &startText, bool endsOnDate,
                        const QString &endText, const QString &instances, const Translate &translate);

// The rows of the "Instruction details" sheet: maps with "label"/"value"
// pairs (left and right cell) for the three rows.
QVariantList instructionDetailsRows(const PaymentInstruction &instruction,
                                    const QList<EnumRepresentation> &frequencies, const Translate &translate);

// Why a creation, confirmation or cancellation failed: the problem's text,
// else its code, else "Unknown error" (translated).
QString instructionErrorText(const PaymentInstruction &reply, const Translate &translate);

// What a history card shows of one instruction.
QVariantMap instructionCard(const PaymentInstruction &instruction, const Translate &translate);

} // namespace zivra::transfers
