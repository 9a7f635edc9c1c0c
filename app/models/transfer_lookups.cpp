/*
 * Reads and writes the records of transfer limits and of the bank list. Amounts pass through the
 * currency reader and the shared json helpers. The records differ in how they treat missing
 * values: limits leave unset fields to the helpers, while a bank entry is written with its full
 * set of keys.
 */
#include "transfer_lookups.h"

#include "json_fields.h"

namespace zivra {

namespace {

// Joins lookup and currency reading, so that the amount fields in this file are read the same way.
std::optional<CurrencyAmount> amountAt(const QJsonObject &obj, const char *key)
{
    return readCurrencyAmount(json::at(obj, key));
}

using json::putAmount;

} // namespace

TransactionLimit TransactionLimit::fromJson(const QJsonObject &obj)
{
    TransactionLimit l;
    l.period = json::textForm(json::at(obj, "period"));
    l.maxAmount = amountAt(obj, "maxAmount");
    l.maxCount = json::integer(json::at(obj, "maxCount"));
    l.amount = amountAt(obj, "amount");
    l.count = json::integer(json::at(obj, "count"));
    return l;
}

QJsonObject TransactionLimit::toJson() const
{
    QJsonObject obj;
    json::putIfSet(obj, "period", period);
    putAmount(obj, "maxAmount", maxAmount);
    json::putIfSet(obj, "maxCount", maxCount);
    putAmount(obj, "amount", amount);
    json::putIfSet(obj, "count", count);
    return obj;
}

TransactionLimits TransactionLimits::fromJson(const QJsonObject &obj)
{
    TransactionLimits l;
    l.maxAmount = amountAt(obj, "maxAmount");
    l.minAmount = amountAt(obj, "minAmount");
    // A "limits" value that yields no list becomes an empty one, so users can loop over it without
    // a check. The difference between a missing and an empty list is lost here.
    l.limits = json::objectList<TransactionLimit>(json::at(obj, "limits"), &TransactionLimit::fromJson)
                   .value_or(QList<TransactionLimit>());
    return l;
}

QJsonObject TransactionLimits::toJson() const
{
    QJsonObject obj;
    putAmount(obj, "maxAmount", maxAmount);
    putAmount(obj, "minAmount", minAmount);
    // Written even when empty, as the field is a plain list and not an optional.
    obj.insert(QStringLiteral("limits"), json::writeList(limits));
    return obj;
}

BankCode BankCode::fromJson(const QJsonObject &obj)
{
    BankCode b;
    b.value = json::textForm(json::at(obj, "value"));
    // The server mixes the case of its keys: "BankCode", "BankType" and "SwiftCode" start with a
    // capital, the others do not. QJsonObject lookups respect case, so reader and writer must keep
    // these spellings.
    b.bankCode = json::textForm(json::at(obj, "BankCode"));
    b.bankType = json::textForm(json::at(obj, "BankType"));
    b.text = json::textForm(json::at(obj, "text"));
    b.description = json::textForm(json::at(obj, "description"));
    b.swiftCode = json::textForm(json::at(obj, "SwiftCode"));
    return b;
}

// An unset field and an empty text look the same in the result.
QJsonObject BankCode::toJson() const
{
    return QJsonObject{
        {QStringLiteral("value"), value.value_or(QString())},
        {QStringLiteral("BankCode"), bankCode.value_or(QString())},
        {QStringLiteral("BankType"), bankType.value_or(QString())},
        {QStringLiteral("text"), text.value_or(QString())},
        {QStringLiteral("description"), description.value_or(QString())},
        {QStringLiteral("SwiftCode"), swiftCode.value_or(QString())},
    };
}

std::optional<QList<BankCode>> BankCode::listFromJson(const QJsonValue &v)
{
    if (!v.isArray())
        return std::nullopt;
    QList<BankCode> list;
    // An entry that is no object is read as an empty object instead of being skipped, so the list
    // has as many entries as the array and positions match.
    for (const QJsonValue &entry : v.toArray())
        list.append(BankCode::fromJson(entry.toObject()));
    return list;
}

} // namespace zivra
