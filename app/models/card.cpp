/*
 * Converts cards between the card services' JSON and the Card record. Reading accepts alternative
 * key names for some fields and keeps the record's defaults where product or provider is missing.
 * Writing is not the mirror image: it leaves out the classification, functions, transactions and
 * services, and swaps the wallet currency for its numeric code. A card written and read back
 * therefore loses those parts.
 */
#include "card.h"

#include "json_fields.h"

namespace zivra {
namespace {

// The order must follow the CardFunctions enum, because position is converted to enumerator and
// back: "delete" at index 5 is delete_. A new function needs an entry in both places and a higher
// bound in the loop below.
const char *const kFunctionNames[] = {"reload", "create", "status", "balance", "history", "delete"};

std::optional<CardFunctions> functionFromName(const QString &name)
{
    for (int i = 0; i < 6; ++i) {
        if (name == QLatin1String(kFunctionNames[i]))
            return CardFunctions(i);
    }
    return std::nullopt;
}

// The card service takes the wallet currency as its numeric code.
const QMap<QString, QString> &walletCurrencyCodes()
{
    static const QMap<QString, QString> codes{{QStringLiteral("USD"), QStringLiteral("840")}};
    return codes;
}

} // namespace

QString cardFunctionName(CardFunctions f)
{
    return QString::fromLatin1(kFunctionNames[int(f)]);
}

Card Card::fromJson(const QJsonObject &obj)
{
    Card c;
    c.customerId = json::text(obj.value(QLatin1String("customerId")));
    c.applicationNumber = json::text(obj.value(QLatin1String("applicationNumber")));
    c.deviceIndicator = json::text(obj.value(QLatin1String("deviceIndicator")));
    c.cardPackId = json::text(obj.value(QLatin1String("cardPackId")));
    // Held as a 64-bit integer, so leading zeros of a card number are not preserved.
    c.cardNumber = json::integerFromText(json::first(obj, {"cardNumber", "deviceNumber"}));
    c.expiryDate = json::text(obj.value(QLatin1String("expiryDate")));
    c.cvv = json::text(obj.value(QLatin1String("cvv")));
    c.walletNumber = json::text(obj.value(QLatin1String("walletNumber")));
    c.walletCurrency = json::textForm(obj.value(QLatin1String("walletCurrency")));
    c.msisdn = json::text(obj.value(QLatin1String("msisdn")));
    c.registeredEmailId = json::text(obj.value(QLatin1String("registeredEmailId")));
    c.name = json::text(json::first(obj, {"name", "embossedName"}));
    c.type = json::text(obj.value(QLatin1String("type")));
    // toString() yields empty text for a missing or non-string value, so such cards, like those
    // with other codes, keep UNKNOWN.
    const QString classification = obj.value(QLatin1String("classification")).toString();
    if (classification == QLatin1String("VC"))
        c.classification = CardClassification::VC;
    else if (classification == QLatin1String("CSC"))
        c.classification = CardClassification::CSC;
    // Assigned only when the text is present; otherwise the default "Prepaid" stays, and likewise
    // "mastercard" for the provider.
    if (const auto product = json::text(obj.value(QLatin1String("product"))))
        c.product = *product;
    if (const auto provider = json::text(obj.value(QLatin1String("provider"))))
        c.provider = *provider;
    c.statusName = json::text(obj.value(QLatin1String("statusName")));
    c.status = json::integerFromText(obj.value(QLatin1String("status")));
    c.amount = readCurrencyAmount(json::first(obj, {"amount", "balance"}));
    const QJsonValue functions = obj.value(QLatin1String("functions"));
    if (functions.isArray()) {
        QList<std::optional<CardFunctions>> list;
        // Unknown names are kept as empty entries, so positions match the array: ["reload", "x",
        // "status"] gives reload, none, status. A value that is not an array leaves functions
        // unset, whereas an empty array gives an empty list.
        for (const QJsonValue &f : functions.toArray())
            list.append(functionFromName(json::textForm(f).value_or(QString())));
        c.functions = list;
    }
    c.transactions = TransactionItem::listFromJson(obj.value(QLatin1String("transactions")));
    return c;
}

std::optional<QList<Card>> Card::listFromJson(const QJsonValue &v)
{
    return json::objectList<Card>(v, &Card::fromJson);
}

QJsonObject Card::toJson() const
{
    // A currency the map has no code for goes out as it came in.
    const auto wallet = walletCurrency
        ? std::optional<QString>(walletCurrencyCodes().value(*walletCurrency, *walletCurrency))
        : std::nullopt;
    // An unset or empty wallet currency goes out as null. "USD" goes out as "840", and since
    // fromJson does not translate back, "840" read in again is sent unchanged.
    return QJsonObject{
        {QStringLiteral("customerId"), json::orNull(customerId)},
        {QStringLiteral("applicationNumber"), json::orNull(applicationNumber)},
        {QStringLiteral("deviceIndicator"), json::orNull(deviceIndicator)},
        {QStringLiteral("cardPackId"), json::orNull(cardPackId)},
        {QStringLiteral("cardNumber"), json::orNull(cardNumber)},
        {QStringLiteral("expiryDate"), json::orNull(expiryDate)},
        {QStringLiteral("cvv"), json::orNull(cvv)},
        {QStringLiteral("walletNumber"), json::orNull(walletNumber)},
        {QStringLiteral("walletCurrency"), wallet && !wallet->isEmpty() ? QJsonValue(*wallet) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("msisdn"), json::orNull(msisdn)},
        {QStringLiteral("registeredEmailId"), json::orNull(registeredEmailId)},
        {QStringLiteral("name"), json::orNull(name)},
        {QStringLiteral("type"), json::orNull(type)},
        {QStringLiteral("amount"), json::writeRecord(amount)},
        {QStringLiteral("product"), product},
        {QStringLiteral("provider"), provider},
        {QStringLiteral("statusName"), json::orNull(statusName)},
        {QStringLiteral("status"), json::orNull(status)},
    };
}

} // namespace zivra
