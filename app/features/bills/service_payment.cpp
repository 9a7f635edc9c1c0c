/*
 * Builds the payment record in layers. The form's named values are read into the item first, then
 * the bill date and biller code are set over them, and the request's number, remark and amount
 * fill only what the form left empty. The form's dictionary is handled last, apart from the
 * number, and becomes name and value pairs; it also tells whether the virtual card terms are
 * needed.
 */
#include "service_payment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zivra::bills {

namespace {

bool empty(const std::optional<QString> &text)
{
    return !text || text->isEmpty();
}

// The map iterates in key order, so the pairs come out sorted by name. A nested object is sent as
// compact JSON text, while other values keep their JSON type. With dropItem,
// {"city":"A","item":"x"} becomes the text {"city":"A"}; a top-level entry named "item" is not
// affected.
QJsonArray nameValuePairs(const QVariantMap &dictionary, bool dropItem)
{
    QJsonArray pairs;
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
        QJsonValue value = QJsonValue::fromVariant(it.value());
        if (value.isObject()) {
            QJsonObject map = value.toObject();
            if (dropItem)
                map.remove(QStringLiteral("item"));
            value = QString::fromUtf8(QJsonDocument(map).toJson(QJsonDocument::Compact));
        }
        pairs.append(QJsonObject{{QStringLiteral("name"), it.key()},
                                 {QStringLiteral("value"), value},
                                 {QStringLiteral("genericName"), it.key()}});
    }
    return pairs;
}

} // namespace

QString servicePaymentTitle(const QString &title, const Biller &biller, const QString &subscriberNumber,
                            const std::function<QString(const QString &)> &translate)
{
    // Without a translator the text keys themselves appear in the title.
    const auto tr = [&translate](const QString &key) { return translate ? translate(key) : key; };
    return tr(QStringLiteral("bill_remark_payment")) + QStringLiteral(" - (") + (title.isEmpty() ? tr(biller.title) : title)
        + QStringLiteral(") \n") + tr(QStringLiteral("bill_remark_subscriber")) + QStringLiteral(" - (") + subscriberNumber
        + QLatin1Char(')');
}

ServicePayment assembleServicePayment(const ServicePaymentInput &input)
{
    const BundlePurchaseRequest &request = input.request;
    const QVariantMap extra = request.extra.value_or(QVariantMap());
    const QVariantMap byName = extra.value(QStringLiteral("byName")).toMap();

    ServicePayment payment;
    TransactionItem &item = payment.item;
    // Must come before the steps below, since their empty checks look at what the form supplied.
    item = TransactionItem::fromJson(QJsonObject::fromVariantMap(byName));
    if (byName.contains(QStringLiteral("subscriberType"))) {
        const QString type = byName.value(QStringLiteral("subscriberType")).toString();
        if (!type.isEmpty())
            payment.subscriberType = type;
    }
    item.billDate = input.billDate;

    const bool south = item.region == QLatin1String("south");
    // The region comes first and the route's filter after it: south with filter "abc" gives
    // "southabc". Biller 50001 may carry a filter too, but it stays out of the code.
    QString suffix = south ? QStringLiteral("south") : QString();
    if (!input.routeFilter.isEmpty() && request.sc.id != 50001)
        suffix += input.routeFilter;
    item.billerId = billerCode(QString::number(request.sc.id), input.unit, suffix);

    const QString number = request.sno.value_or(QString());
    // Without a subscriber number the remark, numbers and amount stay as the form gave them.
    if (!number.isEmpty()) {
        if (empty(item.remarks)) {
            QString remark = servicePaymentTitle(input.title, request.sc, number, input.translate).replace(QLatin1Char('\n'), QLatin1Char(' '));
            const QString note = request.rem.value_or(QString());
            if (!note.isEmpty())
                remark += QStringLiteral(" [") + note + QLatin1Char(']');
            item.remarks = remark;
        }
        // Cuts the form's own remark as well as the built one. The note stands last, so it is the
        // first to be shortened: of 95 characters the final 15 go.
        item.remarks = item.remarks->left(kRemarkLength);
        if (empty(item.billNumber))
            item.billNumber = number;
        if (empty(item.relationshipNumber))
            item.relationshipNumber = number;
        // An amount record without a figure is replaced whole, including its currency.
        if (!item.amount || !item.amount->amount) {
            CurrencyAmount amount;
            amount.amount = request.amt;
            amount.currency = request.cy.value_or(QStringLiteral("YER"));
            item.amount = amount;
        }
    }

    const QVariant dictionary = byName.value(QStringLiteral("dictionary"));
    if (dictionary.typeId() == QMetaType::QVariantMap) {
        const QVariantMap entries = dictionary.toMap();
        for (const QVariant &value : entries) {
            // A nested map converts to an empty text here, so only a plain value can match.
            if (value.toString() == QLatin1String("ISSUEANCE")
                && billerCategory(QString::number(request.sc.id), input.unit) == QLatin1String("VIRTUALCARDS"))
                payment.needsVirtualCardTerms = true;
        }
        const bool dropItem = request.sc.id == 42103 && south;
        item.dictionaryArray = QJsonArray{
            QJsonObject{{QStringLiteral("nameValuePairDTOArray"), nameValuePairs(entries, dropItem)}}};
    }
    return payment;
}

} // namespace zivra::bills
