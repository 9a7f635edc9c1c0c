/*
 * Reads identifier objects and takes account numbers apart by character position. The code readers
 * return an empty text when the number is unset or too short, so callers need no length check of
 * their own. The gold check and the display text build on those codes.
 */
#include "identifiers.h"

#include "json_fields.h"
#include "model_environment.h"

namespace zivra {

IdValue IdValue::fromJson(const QJsonObject &obj)
{
    IdValue id;
    // textForm also accepts a number, so a value sent as 12 is held as "12".
    id.displayValue = json::textForm(obj.value(QLatin1String("displayValue")));
    id.value = json::textForm(obj.value(QLatin1String("value")));
    return id;
}

QJsonObject IdValue::toJson() const
{
    return QJsonObject{
        {QStringLiteral("displayValue"), json::orNull(displayValue)},
        {QStringLiteral("value"), json::orNull(value)},
    };
}

std::optional<IdValue> readIdValue(const QJsonValue &v)
{
    if (!v.isObject())
        return std::nullopt;
    return IdValue::fromJson(v.toObject());
}

AccountId AccountId::fromJson(const QJsonObject &obj)
{
    AccountId id;
    static_cast<IdValue &>(id) = IdValue::fromJson(obj);
    return id;
}

std::optional<AccountId> AccountId::fromJsonOrString(const QJsonValue &v)
{
    if (v.isString()) {
        AccountId id;
        // The display form stays unset, so displayText falls back to the number if it is short.
        id.value = v.toString();
        return id;
    }
    return fromJsonObject(v);
}

std::optional<AccountId> AccountId::fromJsonObject(const QJsonValue &v)
{
    if (!v.isObject())
        return std::nullopt;
    return fromJson(v.toObject());
}

AccountId AccountId::copyWith(const std::optional<QString> &newValue,
                              const std::optional<QString> &newDisplayValue) const
{
    // An argument left out keeps the old text, so a field cannot be cleared this way. Balance and
    // label do not carry over to the copy.
    AccountId id;
    id.value = newValue ? newValue : value;
    id.displayValue = newDisplayValue ? newDisplayValue : displayValue;
    return id;
}

QString AccountId::branchCode() const
{
    if (!value || value->size() < 4)
        return QString();
    return value->left(3);
}

QString AccountId::accountCurrency() const
{
    if (!value || value->size() < 14)
        return QString();
    return value->mid(10, 3);
}

QString AccountId::typeCode() const
{
    if (!value)
        return QString();
    // In "402000000021GCUCI018" characters 13-16 give "CUCI". Reading four characters from 13
    // takes at least 17, and a number of exactly 16 has its code at 3-6 instead.
    if (value->size() >= 17)
        return value->mid(13, 4);
    if (value->size() == 16)
        return value->mid(3, 4);
    return QString();
}

QString AccountId::displayText() const
{
    // For a number of 20 characters or more the translated branch and type codes win even over a
    // display form that was sent.
    if (value && value->size() >= 20)
        return modelTranslate(branchCode()) + QStringLiteral(" - ") + modelTranslate(typeCode());
    if (displayValue)
        return *displayValue;
    return value.value_or(QString());
}

QString accountCurrency(const AccountId &id)
{
    return id.accountCurrency();
}

bool isGoldAccountId(const AccountId &id)
{
    const QString type = id.typeCode();
    return type == QLatin1String("GI21") || type == QLatin1String("GI24");
}

} // namespace zivra
