#pragma once

// Small readers and writers shared by the server records. The server is
// outside the system: every reader accepts any JSON value and answers
// "absent" when the value does not have the expected shape.

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <optional>

namespace zivra {
struct AccountId;
struct CurrencyAmount;
struct IdValue;
} // namespace zivra

namespace zivra::json {

// The first of the keys whose value is present and not null; undefined when none is.
QJsonValue first(const QJsonObject &obj, std::initializer_list<const char *> keys);
bool has(const QJsonObject &obj, const char *key); // present and not null

// Value only when it is a JSON text.
std::optional<QString> text(const QJsonValue &v);
// The value's text representation whatever its JSON type: a number as its
// digits, a boolean as true/false, an object or list as compact JSON.
std::optional<QString> textForm(const QJsonValue &v);
// Value only when it is a JSON number without fraction that fits 64 bits.
std::optional<qint64> integer(const QJsonValue &v);
// A JSON number with any fraction dropped.
std::optional<qint64> truncatedInteger(const QJsonValue &v);
// The text form read as a decimal integer.
std::optional<qint64> integerFromText(const QJsonValue &v);
// Value only when it is a JSON number.
std::optional<double> number(const QJsonValue &v);
// The text form read as a finite decimal number.
std::optional<double> numberFromText(const QJsonValue &v);
std::optional<bool> boolean(const QJsonValue &v);
std::optional<QJsonObject> object(const QJsonValue &v);
std::optional<QJsonArray> array(const QJsonValue &v);
// A list whose text elements are kept in order; other elements are skipped.
std::optional<QStringList> textList(const QJsonValue &v);
// A list of each element's text form.
std::optional<QStringList> textFormList(const QJsonValue &v);

// Counts how deep the readers of self-nesting records are; lists nested
// deeper than the limit are not read, so hostile input cannot exhaust the stack.
class NestingGuard {
public:
    NestingGuard();
    ~NestingGuard();
    NestingGuard(const NestingGuard &) = delete;
    NestingGuard &operator=(const NestingGuard &) = delete;
    bool tooDeep() const;
    static constexpr int kLimit = 64;
};

// Reads each object element of a list with the given reader, in order.
template <typename T>
std::optional<QList<T>> objectList(const QJsonValue &v, const std::function<T(const QJsonObject &)> &read)
{
    if (!v.isArray())
        return std::nullopt;
    QList<T> out;
    const QJsonArray arr = v.toArray();
    out.reserve(arr.size());
    for (const QJsonValue &e : arr) {
        if (e.isObject())
            out.append(read(e.toObject()));
    }
    return out;
}

// Writers: "set" writes a key only when the field holds a value, "always"
// writes it with null for an absent value.
inline QJsonValue orNull(const std::optional<QString> &v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); }
inline QJsonValue orNull(const std::optional<qint64> &v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); }
inline QJsonValue orNull(const std::optional<double> &v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); }
inline QJsonValue orNull(const std::optional<bool> &v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); }
inline QJsonValue orNull(const std::optional<QJsonObject> &v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); }
inline QJsonValue orNull(const std::optional<QStringList> &v)
{
    return v ? QJsonValue(QJsonArray::fromStringList(*v)) : QJsonValue(QJsonValue::Null);
}

// The value under a key (undefined when absent).
inline QJsonValue at(const QJsonObject &obj, const char *key) { return obj.value(QLatin1String(key)); }

template <typename T>
void putAlways(QJsonObject &obj, const char *key, const std::optional<T> &v)
{
    obj.insert(QLatin1String(key), orNull(v));
}

template <typename T>
void putIfSet(QJsonObject &obj, const char *key, const std::optional<T> &v)
{
    if (v)
        obj.insert(QLatin1String(key), orNull(v));
}

// An amount or an identifier object under its key, only when set.
void putAmount(QJsonObject &obj, const char *key, const std::optional<CurrencyAmount> &amount);
void putId(QJsonObject &obj, const char *key, const std::optional<IdValue> &id);
void putId(QJsonObject &obj, const char *key, const std::optional<AccountId> &id);

template <typename R>
QJsonArray writeList(const QList<R> &list)
{
    QJsonArray out;
    for (const R &r : list)
        out.append(r.toJson());
    return out;
}

template <typename R>
QJsonValue writeRecord(const std::optional<R> &r)
{
    return r ? QJsonValue(r->toJson()) : QJsonValue(QJsonValue::Null);
}

} // namespace zivra::json
