/*
 * Reads a subscriber inquiry's reply and writes the inquiry and purchase requests. Reading parses
 * the reply, merges its details object with the first bill entry into one set of members, and
 * takes the subscriber's information from that set without regard to case. The bill entries are
 * also kept one by one, cleaned, next to their key names in the order of the reply's text. That
 * order has to come from the raw text, because a parsed QJsonObject sorts its keys. The request
 * writers are independent of the reading side.
 */
#include "subscriber_inquiry.h"

#include "ordered_json.h"

#include "html_entities.h"
#include "json_fields.h"
#include "switch_dates.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zivra::bills {

namespace {

using json::numberFromText;
using json::textForm;

// Keys looked up exactly, or without regard to case (the last spelling wins).
class Keys
{
public:
    Keys(const QJsonObject &obj, bool anyCase) : m_anyCase(anyCase)
    {
        if (!anyCase) {
            m_exact = obj;
            return;
        }
        // Members iterate in sorted key order, so the winning spelling is the last in that order,
        // not in the reply: of "BAL" and "bal", "bal" wins.
        for (auto it = obj.begin(); it != obj.end(); ++it)
            m_folded.insert(it.key().toLower(), it.value());
    }

    QJsonValue value(const char *key) const
    {
        const QString k = QString::fromLatin1(key);
        // The explicit Undefined makes a missing key look the same in both modes; the hash's own
        // default would be a JSON null.
        return m_anyCase ? m_folded.value(k.toLower(), QJsonValue(QJsonValue::Undefined)) : m_exact.value(k);
    }
    bool has(const char *key) const
    {
        // A JSON null counts as missing, so lookups with fallbacks move on past it.
        const QJsonValue v = value(key);
        return !v.isUndefined() && !v.isNull();
    }
    // The order of the list is the priority. An empty text counts as present and ends the search.
    QJsonValue first(std::initializer_list<const char *> keys) const
    {
        for (const char *key : keys) {
            if (has(key))
                return value(key);
        }
        return QJsonValue(QJsonValue::Undefined);
    }

private:
    bool m_anyCase;
    QJsonObject m_exact;
    QHash<QString, QJsonValue> m_folded;
};

// An existing member of the same spelling is overwritten, so the source added last wins. Spellings
// that differ in case stay side by side until Keys folds them.
void addEntries(QJsonObject &into, const QJsonObject &from)
{
    for (auto it = from.begin(); it != from.end(); ++it)
        into.insert(it.key(), it.value());
}

// A text holding JSON is read; any other value stays as it is.
QJsonValue decoded(const QJsonValue &value)
{
    if (!value.isString())
        return value;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(value.toString().toUtf8(), &error);
    // Broken or empty text becomes Undefined, which the reader treats like a missing member rather
    // than a failed reply.
    if (error.error != QJsonParseError::NoError)
        return QJsonValue(QJsonValue::Undefined);
    if (doc.isObject())
        return doc.object();
    if (doc.isArray())
        return doc.array();
    return QJsonValue(QJsonValue::Undefined);
}

const QStringList &droppedEntryKeys()
{
    static const QStringList keys = {
        QStringLiteral("CIRCLE_ID"), QStringLiteral("BILL_AMOUNT1"), QStringLiteral("BILL_AMOUNT2"),
        QStringLiteral("BILL_AMOUNT3"), QStringLiteral("BILL_AMOUNT_PRE_PAID"), QStringLiteral("billType"),
        QStringLiteral("highestToPay"), QStringLiteral("billStatus"), QStringLiteral("serviceType"),
        QStringLiteral("feeAmount"), QStringLiteral("allowOver"), QStringLiteral("openDate"),
        QStringLiteral("dueDate"), QStringLiteral("allowPart"),
    };
    return keys;
}

// Works on its own copy, so the merged details still see the untouched entry. Unlike Keys, it
// matches names by exact case: "DUEDATE" would stay. A date member is rewritten only if it yields
// a text.
QJsonObject cleanedEntry(QJsonObject entry)
{
    for (const char *key : {"expiryDate", "issueDate"}) {
        const QString k = QString::fromLatin1(key);
        if (const auto t = json::text(entry.value(k)))
            entry.insert(k, entryDateText(*t));
    }
    for (const QString &key : droppedEntryKeys())
        entry.remove(key);
    return entry;
}

// The texts of the bill entries as the reply writes them: its own
// "extdata" member, or the JSON text that member holds.
QStringList entryTextsInOrder(const QString &replyText, const QJsonValue &ext)
{
    QString extText;
    if (ext.isString()) {
        extText = ext.toString();
    } else if (ext.isArray() || ext.isObject()) {
        // Goes back to the raw reply, as the parsed value has already lost the order of its keys.
        for (const auto &[name, value] : json::objectMembersInOrder(replyText)) {
            if (name.compare(QLatin1String("extdata"), Qt::CaseInsensitive) == 0) {
                extText = value;
                break;
            }
        }
    }
    // A single object is one entry by itself; other text is split as an array.
    if (QJsonDocument::fromJson(extText.toUtf8()).isObject())
        return {extText};
    return json::arrayElementsInOrder(extText);
}

} // namespace

SubscriberInfo SubscriberInfo::fromJson(const QJsonObject &obj, bool anyCase)
{
    const Keys keys(obj, anyCase);
    SubscriberInfo info;
    // Each list runs from the preferred name to the last resort: with both "subscribename" and
    // "MOBILE1" present, the first is taken.
    info.name = textForm(keys.first({"Name", "subscribename", "AGENT_NAME", "MOBILE1"}));
    info.expiryDate = textForm(keys.first({"ExpireDate", "ExpDate", "expiryDate"}));
    info.balance = numberFromText(keys.first({"CREDIT", "Balance", "dueAmount"}));
    info.remain = textForm(keys.value("remain"));
    // The package id stands in only when the message is missing or null; an empty message stays
    // empty.
    if (keys.has("message"))
        info.message = decodeHtmlEntities(textForm(keys.value("message")).value_or(QString()));
    else
        info.message = textForm(keys.value("packageId"));
    info.lowestAmount = textForm(keys.first({"LessAmt", "lowestToPay"}));
    if (keys.has("loanStatus")) {
        const QJsonValue loan = keys.value("loanStatus");
        // Status 1 gives 122 and any other present value gives 0; without a status the field is
        // not touched.
        info.lendAmount = json::integer(loan) == 1 ? 122.0 : 0.0;
    }
    if (const auto mt = json::integerFromText(keys.value("MT")))
        info.mode = subscriberModeOf(*mt);
    if (const auto offers = textForm(keys.value("Offers"))) {
        // The offers arrive as JSON inside a text whose quotes may be HTML entities, so decoding
        // must come before parsing. Anything but an array leaves the offers as they were.
        const QJsonDocument doc = QJsonDocument::fromJson(decodeHtmlEntities(*offers).toUtf8());
        if (doc.isArray())
            info.offers = BundleOffer::listFromJson(doc.array());
    }
    return info;
}

// Gives nothing when the text is not a JSON object, when a result code is present but is not an
// integer, or when a bill entry is not an object. Other gaps leave their fields unset.
std::optional<SubscriberInquiryResponse> SubscriberInquiryResponse::read(const QString &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject raw = doc.object();
    const Keys keys(raw, true);

    SubscriberInquiryResponse reply;
    // A reply without a code, or with null, is still accepted.
    if (keys.has("rc")) {
        reply.rc = json::integer(keys.value("rc"));
        if (!reply.rc)
            return std::nullopt;
    }
    reply.msg = textForm(keys.value("msg"));
    reply.bal = numberFromText(keys.value("bal"));
    if (const auto mt = json::integerFromText(keys.value("mt")))
        reply.mt = subscriberModeOf(*mt);

    // The details: "sd" (an object or JSON text), then the first bill entry.
    QJsonObject details;
    const QJsonValue sd = decoded(keys.value("sd"));
    if (sd.isObject())
        addEntries(details, sd.toObject());
    QJsonValue ext = keys.value("extdata");
    // Entries may sit inside the details instead of at the top level. The top level is preferred,
    // and this lookup needs the details merged first.
    if (ext.isUndefined() || ext.isNull())
        ext = Keys(details, true).value("extdata");
    ext = decoded(ext);
    if (ext.isArray()) {
        const QJsonArray list = ext.toArray();
        // Only the first entry joins the details, and it overrides them: "Balance" 5 in the
        // details and 7 in the entry give 7.
        if (!list.isEmpty() && list.first().isObject())
            addEntries(details, list.first().toObject());
    } else if (ext.isObject()) {
        addEntries(details, ext.toObject());
    }

    QJsonArray entries;
    if (ext.isArray())
        entries = ext.toArray();
    else if (ext.isObject())
        entries.append(ext);
    for (const QJsonValue &entry : entries) {
        // One entry of another type rejects the whole reply, even if the entries before it were
        // read.
        if (!entry.isObject())
            return std::nullopt;
        reply.extData.append(cleanedEntry(entry.toObject()));
    }
    const QStringList entryTexts = entryTextsInOrder(text, keys.value("extdata"));
    // Runs over the cleaned entries, so both lists have the same length and index. Past the end of
    // the texts, value() gives an empty text. The key names come from the raw text and still
    // include members that cleaning removed.
    for (qsizetype i = 0; i < reply.extData.size(); ++i)
        reply.extDataKeys.append(json::objectKeysInOrder(entryTexts.value(i)));

    if (!details.isEmpty()) {
        // Folding is needed because the two merged sources may spell a field differently.
        reply.sd = SubscriberInfo::fromJson(details, true);
    } else {
        const QJsonValue own = keys.value("extdata");
        if (own.isArray() && !own.toArray().isEmpty() && own.toArray().first().isObject())
            reply.sd = SubscriberInfo::fromJson(own.toArray().first().toObject(), false);
        else if (own.isObject())
            reply.sd = SubscriberInfo::fromJson(own.toObject(), false);
    }
    return reply;
}

QJsonObject SubscriberInquiryRequest::toJson() const
{
    QJsonObject obj;
    obj.insert(QStringLiteral("AC"), ac.code);
    obj.insert(QStringLiteral("SC"), sc.id);
    obj.insert(QStringLiteral("SNO"), sno);
    json::putIfSet(obj, "SAC", sac);
    json::putIfSet(obj, "USR", usr);
    json::putIfSet(obj, "TKN", tkn);
    return obj;
}

// The same fields as the JSON form, with numbers written as text. An unset optional is left out,
// but one set to an empty text is sent.
QUrlQuery SubscriberInquiryRequest::toQuery() const
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("AC"), QString::number(ac.code));
    query.addQueryItem(QStringLiteral("SC"), QString::number(sc.id));
    query.addQueryItem(QStringLiteral("SNO"), sno);
    if (sac)
        query.addQueryItem(QStringLiteral("SAC"), *sac);
    if (usr)
        query.addQueryItem(QStringLiteral("USR"), *usr);
    if (tkn)
        query.addQueryItem(QStringLiteral("TKN"), *tkn);
    return query;
}

QUrlQuery inquiryQuery(const TopUpActionCode &action, const Biller &biller, const QVariantMap &extras)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("ac"), QString::number(action.code));
    query.addQueryItem(QStringLiteral("sc"), QString::number(biller.id));
    // Extras are appended in key order and do not replace: an extra named "sc" would appear as a
    // second "sc".
    for (auto it = extras.begin(); it != extras.end(); ++it)
        query.addQueryItem(it.key(), it.value().toString());
    return query;
}

QJsonObject BundlePurchaseRequest::toJson() const
{
    QJsonObject obj;
    obj.insert(QStringLiteral("AC"), ac.code);
    obj.insert(QStringLiteral("SC"), sc.id);
    obj.insert(QStringLiteral("AMT"), amt);
    json::putAlways(obj, "CY", cy);
    json::putAlways(obj, "SNO", sno);
    // MT and REF are written even without a value, as JSON null, while item and extra are left out
    // when unset. REF is null in every request.
    obj.insert(QStringLiteral("MT"), mt ? QJsonValue(mt->code) : QJsonValue(QJsonValue::Null));
    obj.insert(QStringLiteral("REF"), QJsonValue(QJsonValue::Null));
    json::putAlways(obj, "SAC", sac);
    json::putAlways(obj, "REM", rem);
    json::putIfSet(obj, "USR", usr);
    json::putIfSet(obj, "TKN", tkn);
    json::putIfSet(obj, "COST", cost);
    if (item)
        obj.insert(QStringLiteral("item"), *item);
    if (extra)
        obj.insert(QStringLiteral("extra"), QJsonObject::fromVariantMap(*extra));
    return obj;
}

} // namespace zivra::bills
