// What the standing instructions and the group transfer reach outside the
// form ports they share with the transfer forms: the bank's requests as
// JSON, the lookups, the payee groups, the PIN pad and the dialogs. The
// application fills them; tests give fakes.
#pragma once

#include "transfer_services.h"

#include <QJsonObject>

namespace zivra::transfers {

struct InstructionServices
{
    TransferServices forms;
    // One request; a GET sends `data` as its query. The reply body as an
    // object (a transport failure is the failure body).
    std::function<QCoro::Task<QJsonObject>(QString method, QString path, std::optional<QJsonObject> data)> send;
    std::function<QCoro::Task<QList<EnumRepresentation>>()> fetchPaymentFrequencies;
    // The customer's payee groups of a type; none on failure.
    std::function<QCoro::Task<QList<PayeeGroup>>(QString type)> fetchPayeeGroups;
    // The signed-in user's party id (after the profile is loaded); empty
    // when no profile could be had.
    std::function<QCoro::Task<QString>()> partyId;
    // The 4-digit PIN pad; onVerified after an accepted PIN. False when no
    // pad could be shown.
    std::function<bool(std::function<void()> onVerified)> askPin;
    // "Instruction details": its rows; true when "Confirm" was pressed.
    std::function<QCoro::Task<bool>(QVariantList rows)> showInstructionDetails;
    // The success dialog with a text; completes when it is closed.
    std::function<QCoro::Task<>(QString message)> showSuccess;
    // A question with a confirm button; true when it was pressed.
    std::function<QCoro::Task<bool>(QString question, QString confirmText)> ask;
    // A pause (the confirmation question closes first).
    std::function<QCoro::Task<>(int milliseconds)> sleep;
    // Tells the event bus a controller's name.
    std::function<void(QString name)> broadcast;
    // A forced reload of the home balances, not awaited.
    std::function<void()> reloadHome;
    std::function<QDate()> today;
    // "en" or "ar".
    std::function<QString()> languageCode;
};

} // namespace zivra::transfers
