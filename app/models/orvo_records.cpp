/*
 * Reads quotes, settlement figures, form fields and currency lists from JSON, and builds the
 * sender and receiver objects of a request. Each fromJson here runs its keys through one Strict
 * reader and asks ok() at the end, so a single value of the wrong type rejects the whole record,
 * while an absent or null key only leaves its field unset. Rejection travels upward: one bad
 * element fails its list, and with it the enclosing record. The sender and receiver builders first
 * turn each field's code into a key and then insert fixed and derived entries, so the order of
 * their steps decides which value wins.
 */
#include "orvo_records.h"

#include "html_entities.h"
#include "json_fields.h"
#include "model_environment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace zivra {

namespace {

// Reads typed keys; a present, non-null value of another type spoils the read.
class Strict
{
public:
    explicit Strict(const QJsonObject &obj) : m_obj(obj) {}
    // Ask only after the last read: the flag starts true, the first mismatch clears it and nothing
    // sets it again.
    bool ok() const { return m_ok; }

    // Takes any JSON number, fractions included, but converts no text: "12.5" in quotes spoils the
    // read.
    std::optional<double> number(const char *key)
    {
        const QJsonValue v = value(key);
        if (v.isUndefined())
            return std::nullopt;
        if (!v.isDouble())
            return fail<double>();
        return v.toDouble();
    }
    std::optional<qint64> integer(const char *key)
    {
        const QJsonValue v = value(key);
        if (v.isUndefined())
            return std::nullopt;
        // Absent keys have already returned, so an empty result here means that a value was
        // present and json::integer refused it.
        const std::optional<qint64> i = json::integer(v);
        return i ? i : fail<qint64>();
    }
    // Numbers are not turned into text: 5 spoils the read where "5" is accepted.
    std::optional<QString> text(const char *key)
    {
        const QJsonValue v = value(key);
        if (v.isUndefined())
            return std::nullopt;
        if (!v.isString())
            return fail<QString>();
        return v.toString();
    }
    // The list under the key, each element read by `read`; none when absent.
    template <typename T>
    std::optional<QList<T>> list(const char *key, std::optional<T> (*read)(const QJsonObject &))
    {
        const QJsonValue v = value(key);
        if (v.isUndefined())
            return std::nullopt;
        if (!v.isArray())
            return fail<QList<T>>();
        QList<T> out;
        for (const QJsonValue &element : v.toArray()) {
            // An element that is not an object, null included, is treated like a record its reader
            // rejected. Either one fails the whole list, so a shortened list is never returned;
            // readObjects in the oil records skips such elements instead.
            const std::optional<T> item = element.isObject() ? read(element.toObject()) : std::nullopt;
            if (!item)
                return fail<QList<T>>();
            out.append(*item);
        }
        // An empty array gives an empty list, which stays distinct from the unset result of an
        // absent key.
        return out;
    }

private:
    // Folds null into undefined, which is also what a missing key gives, so the readers need one
    // test for both and a null does not spoil the read.
    QJsonValue value(const char *key) const
    {
        const QJsonValue v = m_obj.value(QLatin1String(key));
        return v.isNull() ? QJsonValue(QJsonValue::Undefined) : v;
    }
    // Marks the read as spoiled and returns the unset value in one step. The caller goes on
    // reading its other keys; the failure shows only in ok().
    template <typename T>
    std::optional<T> fail()
    {
        m_ok = false;
        return std::nullopt;
    }

    // A reference, not a copy: the object must outlive the reader. Each fromJson meets this by
    // building the reader over its own parameter.
    const QJsonObject &m_obj;
    bool m_ok = true;
};

// Keeps the key of an unset field in the output as null, which Strict later reads back as unset.
template <typename T>
QJsonValue written(const std::optional<T> &v)
{
    return json::orNull(v);
}

// Takes a list already unwrapped from its optional; callers leave the key out when the list is
// unset, so lists are not written as null the way single values are.
template <typename T>
QJsonValue writtenList(const QList<T> &list)
{
    QJsonArray out;
    for (const T &item : list)
        out.append(item.toJson());
    return out;
}

} // namespace

std::optional<OrvoPayinQuote> OrvoPayinQuote::fromJson(const QJsonObject &obj)
{
    Strict r(obj);
    OrvoPayinQuote q;
    q.payin_Amount = r.number("payin_Amount");
    q.payin_Currency = r.text("payin_Currency");
    q.fee_Amount = r.number("fee_Amount");
    q.fee_Currency_Code = r.text("fee_Currency_Code");
    q.tax_Type = r.text("tax_Type");
    q.tax_Amount = r.number("tax_Amount");
    q.total_Fee_Amount = r.number("total_Fee_Amount");
    q.total_Amount = r.number("total_Amount");
    q.payout_Amount = r.number("payout_Amount");
    q.payout_Currency_Code = r.text("payout_Currency_Code");
    q.payout_to_Payin_Rate = r.number("payout_to_Payin_Rate");
    // Unset fields do not reject the quote: an empty object passes with every field unset, so
    // callers must test each amount before using it.
    return r.ok() ? std::optional<OrvoPayinQuote>(q) : std::nullopt;
}

QJsonObject OrvoPayinQuote::toJson() const
{
    return {{QStringLiteral("payin_Amount"), written(payin_Amount)},
            {QStringLiteral("payin_Currency"), written(payin_Currency)},
            {QStringLiteral("fee_Amount"), written(fee_Amount)},
            {QStringLiteral("fee_Currency_Code"), written(fee_Currency_Code)},
            {QStringLiteral("tax_Type"), written(tax_Type)},
            {QStringLiteral("tax_Amount"), written(tax_Amount)},
            {QStringLiteral("total_Fee_Amount"), written(total_Fee_Amount)},
            {QStringLiteral("total_Amount"), written(total_Amount)},
            {QStringLiteral("payout_Amount"), written(payout_Amount)},
            {QStringLiteral("payout_Currency_Code"), written(payout_Currency_Code)},
            {QStringLiteral("payout_to_Payin_Rate"), written(payout_to_Payin_Rate)}};
}

std::optional<OrvoSettlementInfo> OrvoSettlementInfo::fromJson(const QJsonObject &obj)
{
    Strict r(obj);
    OrvoSettlementInfo s;
    // The settlement figures go through integer(), not number() as in the quote, so one that
    // json::integer refuses rejects the record.
    s.settlement_Amount = r.integer("settlement_Amount");
    s.settlement_Currency_Code = r.text("settlement_Currency_Code");
    s.settlement_Rate = r.integer("settlement_Rate");
    s.settlement_Fee_Amount = r.integer("settlement_Fee_Amount");
    s.settlement_Fee_Currency_Code = r.text("settlement_Fee_Currency_Code");
    s.settlement_Fee_Rate = r.integer("settlement_Fee_Rate");
    s.settlement_Tax_Amount = r.integer("settlement_Tax_Amount");
    s.settlement_Total_Fee_Amount = r.integer("settlement_Total_Fee_Amount");
    return r.ok() ? std::optional<OrvoSettlementInfo>(s) : std::nullopt;
}

QJsonObject OrvoSettlementInfo::toJson() const
{
    return {{QStringLiteral("settlement_Amount"), written(settlement_Amount)},
            {QStringLiteral("settlement_Currency_Code"), written(settlement_Currency_Code)},
            {QStringLiteral("settlement_Rate"), written(settlement_Rate)},
            {QStringLiteral("settlement_Fee_Amount"), written(settlement_Fee_Amount)},
            {QStringLiteral("settlement_Fee_Currency_Code"), written(settlement_Fee_Currency_Code)},
            {QStringLiteral("settlement_Fee_Rate"), written(settlement_Fee_Rate)},
            {QStringLiteral("settlement_Tax_Amount"), written(settlement_Tax_Amount)},
            {QStringLiteral("settlement_Total_Fee_Amount"), written(settlement_Total_Fee_Amount)}};
}

std::optional<Field> Field::fromJson(const QJsonObject &obj)
{
    Strict r(obj);
    Field f;
    // The JSON keys carry a "field_" prefix that the members lack. The required and enabled marks
    // stay text as sent, so a JSON true there rejects the field.
    f.code = r.text("field_Code");
    f.required = r.text("field_Required");
    f.enabled = r.text("field_Enabled");
    f.value = r.text("field_Value");
    return r.ok() ? std::optional<Field>(f) : std::nullopt;
}

QJsonObject Field::toJson() const
{
    return {{QStringLiteral("field_Code"), written(code)},
            {QStringLiteral("field_Required"), written(required)},
            {QStringLiteral("field_Enabled"), written(enabled)},
            {QStringLiteral("field_Value"), written(value)}};
}

std::optional<OrvoFieldVersions> OrvoFieldVersions::fromJson(const QJsonObject &obj)
{
    Strict r(obj);
    OrvoFieldVersions v;
    // One rejected sender or receiver field rejects the whole reply, the versions included.
    v.senderFields = r.list<Field>("sender_Fields", &Field::fromJson);
    v.senderVersion = r.integer("senderVersion");
    v.receiverFields = r.list<Field>("receiver_Fields", &Field::fromJson);
    v.receiverVersion = r.integer("receiverVersion");
    v.payinVersion = r.integer("payinVersion");
    return r.ok() ? std::optional<OrvoFieldVersions>(v) : std::nullopt;
}

QJsonObject OrvoFieldVersions::toJson() const
{
    QJsonObject out{{QStringLiteral("senderVersion"), written(senderVersion)},
                    {QStringLiteral("receiverVersion"), written(receiverVersion)},
                    {QStringLiteral("payinVersion"), written(payinVersion)}};
    // An unset list loses its key, whereas an unset version is written as null above.
    if (senderFields)
        out.insert(QStringLiteral("sender_Fields"), writtenList(*senderFields));
    if (receiverFields)
        out.insert(QStringLiteral("receiver_Fields"), writtenList(*receiverFields));
    return out;
}

QJsonObject OrvoQuoteRequest::toJson() const
{
    // A null payin amount goes out as JSON null rather than as an empty text; the payout amount
    // has no such case and is inserted as it stands.
    return {{QStringLiteral("productCode"), productCode}, {QStringLiteral("payinCurrency"), payinCurrency},
            {QStringLiteral("payinAmt"), payinAmt.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(payinAmt)},
            {QStringLiteral("payoutCurrency"), payoutCurrency},
            {QStringLiteral("payoutAmt"), payoutAmt},     {QStringLiteral("amountType"), amountType},
            {QStringLiteral("countryCode"), countryCode}, {QStringLiteral("refNo"), refNo}};
}

std::optional<OrvoCurrency> OrvoCurrency::fromJson(const QJsonObject &obj)
{
    Strict r(obj);
    OrvoCurrency c;
    c.code = r.text("code");
    c.name = r.text("name");
    return r.ok() ? std::optional<OrvoCurrency>(c) : std::nullopt;
}

QJsonObject OrvoCurrency::toJson() const
{
    return {{QStringLiteral("code"), written(code)}, {QStringLiteral("name"), written(name)}};
}

std::optional<OrvoCurrencyList> OrvoCurrencyList::fromJson(const QJsonObject &obj)
{
    Strict r(obj);
    OrvoCurrencyList l;
    l.result_Code = r.integer("result_Code");
    l.result_Desc = r.text("result_Desc");
    // Taken as sent and not compared with the number of currencies read below.
    l.count = r.integer("count");
    l.currencies = r.list<OrvoCurrency>("currencies", &OrvoCurrency::fromJson);
    l.version = r.integer("version");
    return r.ok() ? std::optional<OrvoCurrencyList>(l) : std::nullopt;
}

QJsonObject OrvoCurrencyList::toJson() const
{
    QJsonObject out{{QStringLiteral("result_Code"), written(result_Code)},
                    {QStringLiteral("result_Desc"), written(result_Desc)},
                    {QStringLiteral("count"), written(count)},
                    {QStringLiteral("version"), written(version)}};
    if (currencies)
        out.insert(QStringLiteral("currencies"), writtenList(*currencies));
    return out;
}

// Gives an object in every case: text that does not parse, or whose top level is an array, becomes
// an object with one translated text under "messages". Callers have to look there to notice the
// failure.
QJsonObject decodeJsonOrError(const QByteArray &text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {{QStringLiteral("messages"), QJsonArray{modelTranslate(QStringLiteral("Unknown error"))}}};
    return document.object();
}

// Lowers the first letter only: "Sender_Id_Birth_Date" becomes "sender_Id_Birth_Date", the
// spelling the builders below look up. An empty code stays empty.
QString orvoInfoKey(const QString &code)
{
    return code.left(1).toLower() + code.mid(1);
}

QString orvoDateText(const QString &text)
{
    // Tests the shape, not the calendar, so "2024-13-45" passes too. Any other text, including a
    // date already turned round, is returned unchanged, which makes a second call harmless.
    static const QRegularExpression isoDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!isoDate.match(text).hasMatch())
        return text;
    // For "2031-04-09" the parts are "09", "04" and "2031", giving "09/04/2031".
    return text.mid(8, 2) + QLatin1Char('/') + text.mid(5, 2) + QLatin1Char('/') + text.left(4);
}

QJsonObject orvoSenderInfo(const QList<Field> &fields, const QString &accountNumber)
{
    QJsonObject info;
    for (const Field &field : fields) {
        // Without a code there is no key to store the value under.
        if (!field.code || field.code->isEmpty())
            continue;
        // A later field with the same key replaces an earlier one. A field without a value still
        // gets its key, holding null.
        info.insert(orvoInfoKey(*field.code),
                    field.value ? QJsonValue(decodeHtmlEntities(*field.value)) : QJsonValue(QJsonValue::Null));
    }
    // Inserted after the loop, so these four entries replace any field that maps to the same key.
    info.insert(QStringLiteral("sender_Account_No"), accountNumber);
    info.insert(QStringLiteral("sender_Id_Issue_Date"), QString());
    info.insert(QStringLiteral("sender_Country_Code"), QString());
    info.insert(QStringLiteral("sender_Id_Issue_Place"), QString());
    // The two dates as the network reads them; an absent one stays null.
    for (const char *key : {"sender_Id_Expiry_Date", "sender_Id_Birth_Date"}) {
        // Finds the dates only because the loop has already lowered the first letter of their
        // keys. A key that no field supplied reads as undefined, which is not a string, so it is
        // added as null and both keys exist afterwards.
        const QJsonValue value = info.value(QLatin1String(key));
        info.insert(QLatin1String(key), value.isString() ? QJsonValue(orvoDateText(value.toString())) : QJsonValue(QJsonValue::Null));
    }
    return info;
}

QJsonObject orvoReceiverInfo(const QList<Field> &fields)
{
    QJsonObject info;
    for (const Field &field : fields) {
        if (!field.code || field.code->isEmpty())
            continue;
        info.insert(orvoInfoKey(*field.code),
                    field.value ? QJsonValue(decodeHtmlEntities(*field.value)) : QJsonValue(QJsonValue::Null));
    }
    // Set after the loop, so it wins over a receiver type among the fields.
    info.insert(QStringLiteral("receiver_Type"), QStringLiteral("I"));
    QStringList parts;
    // Reads back what the loop stored, so it has to follow it. The name order comes from this key
    // list, not from the order of the fields, and a missing or null part still takes its place as
    // an empty text.
    for (const char *key : {"receiver_First_Name", "receiver_Second_Name", "receiver_Third_Name", "receiver_Surname"})
        parts.append(info.value(QLatin1String(key)).toString());
    // Replaces a full name that came in as a field, so the value always matches the four parts.
    info.insert(QStringLiteral("receiver_Full_Name"), parts.join(QLatin1Char(' ')));
    return info;
}

} // namespace zivra
