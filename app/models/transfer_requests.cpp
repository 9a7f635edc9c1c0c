/*
 * Builds the JSON bodies of the transfer requests. InternalTransferRequest nests the output of
 * TransferPayout beside a reduced payee, while SelfTransferRequest stands alone and treats unset
 * fields by its own rules.
 */
#include "transfer_requests.h"

#include "json_fields.h"

namespace zivra {

QJsonObject TransferPayout::toJson() const
{
    QJsonObject obj;
    json::putIfSet(obj, "payeeId", payeeId);
    obj.insert(QStringLiteral("amount"), json::writeRecord(amount));
    json::putAlways(obj, "purpose", purpose);
    json::putAlways(obj, "purposeText", purposeText);
    obj.insert(QStringLiteral("debitAccountId"), debitAccountId.toJson());
    obj.insert(QStringLiteral("remarks"), remarks.value_or(QString()));
    return obj;
}

QJsonObject InternalTransferRequest::toJson() const
{
    // The removals work on a fresh JSON object, so payee itself keeps both fields; removing a key
    // that is absent does nothing.
    QJsonObject payeeJson = payee.toJson();
    payeeJson.remove(QStringLiteral("status"));
    payeeJson.remove(QStringLiteral("isShared"));
    return QJsonObject{
        {QStringLiteral("genericPayee"), payeeJson},
        {QStringLiteral("genericPayout"), payout.toJson()},
        {QStringLiteral("paymentType"), paymentType},
    };
}

// Unset values differ from TransferPayout: a missing amount is left out instead of written as
// null, and missing remarks become null instead of an empty string.
QJsonObject SelfTransferRequest::toJson() const
{
    QJsonObject obj;
    if (amount)
        obj.insert(QStringLiteral("amount"), amount->toJson());
    json::putAlways(obj, "remarks", remarks);
    json::putAlways(obj, "purpose", purpose);
    json::putAlways(obj, "purposeText", purposeText);
    if (debitAccountId)
        obj.insert(QStringLiteral("debitAccountId"), debitAccountId->toJson());
    if (creditAccountId)
        obj.insert(QStringLiteral("creditAccountId"), creditAccountId->toJson());
    json::putAlways(obj, "status", status);
    return obj;
}

} // namespace zivra
