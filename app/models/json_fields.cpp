/*
 * Reads typed values out of JSON members without failing: a value of the wrong type gives an empty
 * optional instead of a default. The strict readers accept one JSON type, while those built on
 * textForm also take a number written as text. The put helpers work the other way and leave a key
 * out when its value is unset.
 */
#include "json_fields.h"

#include "identifiers.h"

#include <QJsonDocument>

#include <cmath>

namespace zivra::json {

QJsonValue first(const QJsonObject &obj, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QJsonValue v = obj.value(QLatin1String(key));
        // An explicit null is passed over like a missing key, so a later key can still supply the
        // value.
        if (!v.isUndefined() && !v.isNull())
            return v;
    }
    return QJsonValue(QJsonValue::Undefined);
}

bool has(const QJsonObject &obj, const char *key)
{
    const QJsonValue v = obj.value(QLatin1String(key));
    return !v.isUndefined() && !v.isNull();
}

namespace {
// Counts the guards alive on this thread, so parsing on one thread does not use up the depth of
// another. Each constructor is matched by its destructor, which brings the count back on every way
// out of a scope.
thread_local int nestingDepth = 0;
}

NestingGuard::NestingGuard() { ++nestingDepth; }
NestingGuard::~NestingGuard() { --nestingDepth; }
bool NestingGuard::tooDeep() const { return nestingDepth > kLimit; }

std::optional<QString> text(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    return std::nullopt;
}

namespace {

QString numberText(const QJsonValue &v)
{
    const QVariant var = v.toVariant();
    // An integer held as such is printed from its 64-bit form, which keeps digits that a double
    // would round away.
    if (var.typeId() == QMetaType::LongLong)
        return QString::number(var.toLongLong());
    const double d = v.toDouble();
    // A whole number held as a double prints without an exponent or fraction. The bound lies just
    // under 2^53, up to which doubles hold every integer exactly.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
        return QString::number(static_cast<qint64>(d));
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

} // namespace

std::optional<QString> textForm(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double:
        return numberText(v);
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    default:
        // Null and undefined have no text form.
        return std::nullopt;
    }
}

std::optional<qint64> integer(const QJsonValue &v)
{
    if (!v.isDouble())
        return std::nullopt;
    const QVariant var = v.toVariant();
    if (var.typeId() == QMetaType::LongLong)
        return var.toLongLong();
    const double d = v.toDouble();
    // Accepts 5.0 as 5 but rejects 5.5. The bound stays below 2^63, about 9.22e18, so the cast
    // cannot overflow.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18)
        return static_cast<qint64>(d);
    return std::nullopt;
}

std::optional<qint64> truncatedInteger(const QJsonValue &v)
{
    if (!v.isDouble())
        return std::nullopt;
    // The exact reading goes first, so large integers do not pass through a double. What is left
    // is cut toward zero: 5.9 gives 5 and -5.9 gives -5.
    if (auto i = integer(v))
        return i;
    const double d = std::trunc(v.toDouble());
    if (std::isfinite(d) && std::fabs(d) < 9.2e18)
        return static_cast<qint64>(d);
    return std::nullopt;
}

std::optional<qint64> integerFromText(const QJsonValue &v)
{
    const auto t = textForm(v);
    if (!t)
        return std::nullopt;
    bool ok = false;
    // The whole trimmed text must be a base 10 integer: " 12 " gives 12, while "12.5" and the text
    // form of a boolean give none.
    const qint64 n = t->trimmed().toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return n;
}

std::optional<double> number(const QJsonValue &v)
{
    if (v.isDouble() && std::isfinite(v.toDouble()))
        return v.toDouble();
    return std::nullopt;
}

std::optional<double> numberFromText(const QJsonValue &v)
{
    // Numbers skip the trip through text and keep their exact value.
    if (v.isDouble())
        return number(v);
    const auto t = textForm(v);
    if (!t)
        return std::nullopt;
    bool ok = false;
    const double d = t->trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<bool> boolean(const QJsonValue &v)
{
    if (v.isBool())
        return v.toBool();
    return std::nullopt;
}

std::optional<QJsonObject> object(const QJsonValue &v)
{
    if (v.isObject())
        return v.toObject();
    return std::nullopt;
}

std::optional<QJsonArray> array(const QJsonValue &v)
{
    if (v.isArray())
        return v.toArray();
    return std::nullopt;
}

std::optional<QStringList> textList(const QJsonValue &v)
{
    if (!v.isArray())
        return std::nullopt;
    QStringList out;
    for (const QJsonValue &e : v.toArray()) {
        // Other elements are dropped, so positions may shift: [1, "a", null] gives only "a".
        if (e.isString())
            out.append(e.toString());
    }
    return out;
}

std::optional<QStringList> textFormList(const QJsonValue &v)
{
    if (!v.isArray())
        return std::nullopt;
    QStringList out;
    for (const QJsonValue &e : v.toArray()) {
        // The same list gives "1" and "a" here, since only null has no text form.
        if (auto t = textForm(e))
            out.append(*t);
    }
    return out;
}

void putAmount(QJsonObject &obj, const char *key, const std::optional<CurrencyAmount> &amount)
{
    if (amount)
        obj.insert(QLatin1String(key), amount->toJson());
}

void putId(QJsonObject &obj, const char *key, const std::optional<IdValue> &id)
{
    if (id)
        obj.insert(QLatin1String(key), id->toJson());
}

void putId(QJsonObject &obj, const char *key, const std::optional<AccountId> &id)
{
    // Writes just the two identifier keys; balance and label stay out of the JSON.
    if (id)
        obj.insert(QLatin1String(key), static_cast<const IdValue &>(*id).toJson());
}

} // namespace zivra::json
