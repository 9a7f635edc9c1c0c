/*
 * Reads completed transactions and registered billers from server JSON and writes them back out. A
 * receipt is gathered from two levels, the outer object and its "details" block, and then passes
 * through Receipt::init, which may add a beneficiary. Biller registrations arrive as lists inside
 * a list and are flattened into one.
 */
#include "receipt.h"

#include "date_text.h"
#include "html_entities.h"
#include "json_fields.h"

namespace zivra {

Receipt Receipt::init(Receipt r)
{
    // A beneficiary that is already set wins. Without a receiver number none is composed, even
    // when the receiver's name is known.
    if (r.receiverNumber && !r.beneficiary) {
        const QString name = r.receiverName ? *r.receiverName + QLatin1Char(' ') : QString();
        r.beneficiary = name + QStringLiteral(" (") + *r.receiverNumber + QLatin1Char(')');
    }
    return r;
}

Receipt Receipt::fromJson(const QJsonObject &obj)
{
    Receipt r;
    r.id = json::textForm(obj.value(QLatin1String("id")));
    r.title = json::text(json::first(obj, {"statement", "title"}));
    const QJsonValue detailsValue = obj.value(QLatin1String("details"));
    // When "details" is missing or not an object, the reference, remittance id, amounts and
    // remarks stay unset, and the rest of the receipt is still read.
    if (detailsValue.isObject()) {
        const QJsonObject details = detailsValue.toObject();
        r.referenceId = json::textForm(details.value(QLatin1String("referenceId")));
        r.remittanceId = json::textForm(details.value(QLatin1String("remittanceId")));
        r.amount = readCurrencyAmount(details.value(QLatin1String("amount")));
        r.fee = readCurrencyAmount(details.value(QLatin1String("fee")));
        r.remarks = json::text(details.value(QLatin1String("remarks")));
    }
    // A "sender" on the outer object takes precedence over the debit account in "details". It is a
    // bare text, so it is wrapped in an IdValue with nothing but the display value filled; code
    // that needs the account's actual id cannot count on finding one here.
    if (const auto sender = json::textForm(obj.value(QLatin1String("sender")))) {
        IdValue id;
        id.displayValue = sender;
        r.debitAccountId = id;
    } else if (detailsValue.isObject()) {
        r.debitAccountId = readIdValue(detailsValue.toObject().value(QLatin1String("debitAccountId")));
    }
    r.receiverNumber = json::textForm(obj.value(QLatin1String("receiverNumber")));
    r.receiverName = json::text(obj.value(QLatin1String("receiverName")));
    r.bankCode = json::textForm(obj.value(QLatin1String("bankCode")));
    r.type = json::text(obj.value(QLatin1String("type")));
    r.beneficiary = json::text(obj.value(QLatin1String("beneficiary")));
    if (const auto date = json::textForm(obj.value(QLatin1String("date"))))
        r.date = parseServerDate(*date);
    // This has to come last, because init looks at the receiver's name and number and at any
    // beneficiary the server sent.
    return init(r);
}

QJsonObject Receipt::toJson() const
{
    // The output is flat, whereas fromJson expects the reference, remittance id, amounts and
    // remarks inside "details". Feeding this object back to fromJson therefore does not restore
    // the same receipt.
    QJsonObject obj{
        {QStringLiteral("id"), json::orNull(id)},
        {QStringLiteral("title"), json::orNull(title)},
        {QStringLiteral("referenceId"), json::orNull(referenceId)},
        {QStringLiteral("remittanceId"), json::orNull(remittanceId)},
        {QStringLiteral("receiverNumber"), json::orNull(receiverNumber)},
        {QStringLiteral("receiverName"), json::orNull(receiverName)},
        {QStringLiteral("beneficiary"), json::orNull(beneficiary)},
        {QStringLiteral("bankCode"), json::orNull(bankCode)},
        {QStringLiteral("remarks"), json::orNull(remarks)},
        {QStringLiteral("type"), json::orNull(type)},
        {QStringLiteral("date"), date ? QJsonValue(formatIsoDateTime(*date)) : QJsonValue(QJsonValue::Null)},
    };
    // The account and the two amounts are left out when unset, unlike the fields above, which are
    // written as null.
    if (debitAccountId)
        obj.insert(QStringLiteral("debitAccountId"), debitAccountId->toJson());
    if (amount)
        obj.insert(QStringLiteral("amount"), amount->toJson());
    if (fee)
        obj.insert(QStringLiteral("fee"), fee->toJson());
    return obj;
}

BillerRegistration BillerRegistration::fromJson(const QJsonObject &obj)
{
    BillerRegistration b;
    // The nickname is the one field whose character references are decoded, so toJson writes the
    // decoded text and not the form the server sent.
    if (const auto nick = json::textForm(obj.value(QLatin1String("nickName"))))
        b.nickName = decodeHtmlEntities(*nick);
    b.billerStatus = json::text(obj.value(QLatin1String("billerStatus")));
    b.relationshipNumber = json::textForm(obj.value(QLatin1String("relationshipNumber")));
    b.billerId = json::textForm(obj.value(QLatin1String("billerId")));
    b.categoryType = json::text(obj.value(QLatin1String("categoryType")));
    b.registrationDate = json::text(obj.value(QLatin1String("registrationDate")));
    return b;
}

std::optional<QList<BillerRegistration>> BillerRegistration::listFromNestedJson(const QJsonValue &v)
{
    // A value that is not an array gives nullopt, while an empty array gives an empty list.
    if (!v.isArray())
        return std::nullopt;
    QList<BillerRegistration> out;
    for (const QJsonValue &inner : v.toArray()) {
        // An inner entry that does not read as a list is skipped without failing the whole read.
        if (const auto list = json::objectList<BillerRegistration>(inner, &BillerRegistration::fromJson))
            out.append(*list);
    }
    return out;
}

QJsonObject BillerRegistration::toJson() const
{
    return QJsonObject{
        {QStringLiteral("nickName"), json::orNull(nickName)},
        {QStringLiteral("billerStatus"), json::orNull(billerStatus)},
        {QStringLiteral("relationshipNumber"), json::orNull(relationshipNumber)},
        {QStringLiteral("billerId"), json::orNull(billerId)},
        {QStringLiteral("categoryType"), json::orNull(categoryType)},
        {QStringLiteral("registrationDate"), json::orNull(registrationDate)},
    };
}

} // namespace zivra
