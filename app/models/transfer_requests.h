#pragma once
// The requests of transfers the transaction flow carries: an internal or
// domestic transfer ("payments/generic") and one between the customer's own
// accounts ("payments/transfers/self").

#include "currency.h"
#include "identifiers.h"
#include "payee.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace zivra {

struct TransferPayout {
    std::optional<QString> payeeId;
    std::optional<CurrencyAmount> amount;
    std::optional<QString> purpose;
    std::optional<QString> purposeText;
    AccountId debitAccountId; // empty until the form or the flow sets it
    std::optional<QString> remarks;

    // "payeeId" only when set; "amount", "purpose", "purposeText" and
    // "debitAccountId" always (null when unset); "remarks" always, "" when unset.
    QJsonObject toJson() const;
};

struct InternalTransferRequest {
    QString paymentType = QStringLiteral("INTERNALFT"); // "INDIADOMESTICFT" for domestic transfers
    Payee payee;
    TransferPayout payout;

    // {"genericPayee": the payee without "status" and "isShared",
    //  "genericPayout", "paymentType"}.
    QJsonObject toJson() const;
};

struct SelfTransferRequest {
    std::optional<CurrencyAmount> amount;
    std::optional<QString> remarks;
    std::optional<QString> purpose;
    std::optional<QString> purposeText;
    std::optional<AccountId> debitAccountId;
    std::optional<AccountId> creditAccountId;
    std::optional<QString> status;

    // "amount" when set, "remarks", "purpose", "purposeText" always,
    // "debitAccountId" and "creditAccountId" when set, "status" always.
    QJsonObject toJson() const;
};

} // namespace zivra
