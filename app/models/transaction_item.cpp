/*
 * Turns server JSON into the display rows and search filters of statements and histories, and
 * writes them back as JSON. A reply enters through the list reader, which passes object entries to
 * the row reader; that one first derives the description, then fills the optional fields through
 * the json helpers. The caller's TransactionSource picks the record type for the nested
 * "transactions" list, held in a variant and written back from it. One code table serves both
 * directions of the type mapping. Writing a row with QR data ends in a block that replaces keys
 * set earlier, so its place at the end matters.
 */
#include "transaction_item.h"

#include "date_text.h"
#include "html_entities.h"
#include "json_fields.h"
#include "transaction_sources.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zivra {
namespace {

// Pairs an enumerator with the code the server uses for it.
struct TypeCode {
    TransactionTypes type;
    const char *code;
};

// Searched from the top in both directions, so a type or code listed twice would yield its first
// row. Types missing here, such as selfTransfer or goldTransfer, have no code and are left out of
// written JSON. Codes are matched with their case: "A" is all, while "app" is a type of its own.
const TypeCode kTypeCodes[] = {
    {TransactionTypes::utilityPayment, "BILLPAYMENT"}, {TransactionTypes::internalFundTransfer, "INTERNALFT"},
    {TransactionTypes::all, "A"}, {TransactionTypes::credit, "C"}, {TransactionTypes::deposit, "D"},
    {TransactionTypes::sdk, "sdk"}, {TransactionTypes::app, "app"}, {TransactionTypes::qvzPayment, "qvzPayment"},
};

// A value that is no text and a text that is no known code both give none, so an unknown code is
// not kept and cannot be written back.
std::optional<TransactionTypes> readType(const QJsonValue &v)
{
    if (!v.isString())
        return std::nullopt;
    return transactionTypeFromCode(v.toString());
}

// A row's description names the payee when the reply carries one.
void applyDescriptionRule(QJsonObject &obj)
{
    // A missing or non-object "payeeDetails" becomes an empty object here, so the two lookups need
    // no check of their own.
    const QJsonObject payee = obj.value(QLatin1String("payeeDetails")).toObject();
    const auto nick = json::textForm(payee.value(QLatin1String("nickName")));
    const auto accountName = json::textForm(payee.value(QLatin1String("accountName")));
    // With nickname "Home" and account name "Aden Mart" the description becomes "Home - Aden
    // Mart"; with one of the two it is that one alone. Either way it replaces a description the
    // server sent. With neither, the received description stays.
    if (nick)
        obj.insert(QStringLiteral("description"), accountName ? *nick + QStringLiteral(" - ") + *accountName : *nick);
    else if (accountName)
        obj.insert(QStringLiteral("description"), *accountName);
}

// Keeps an unset text unset, so that decoding does not turn an absent field into an empty one.
std::optional<QString> decoded(const std::optional<QString> &v)
{
    if (!v)
        return std::nullopt;
    return decodeHtmlEntities(*v);
}

// The source decides which reader gets the array, as the JSON is not inspected to find the kind.
// None comes back when no source was named or the chosen reader yields no list. A new
// TransactionSource needs a case here and a matching list type in the variant of
// TransactionSources.
std::optional<ValueBox<TransactionSources>> readSources(const QJsonValue &v, TransactionSource source)
{
    TransactionSources s;
    switch (source) {
    case TransactionSource::none:
        return std::nullopt;
    case TransactionSource::transactionItem: {
        // The nested call uses the default source none, so source rows do not read a
        // "transactions" list of their own and the nesting stops after one level.
        auto list = TransactionItem::listFromJson(v);
        if (!list) return std::nullopt;
        // The type of the assigned list selects the variant's alternative, which is how the writer
        // later knows the kind of record without a separate tag.
        s.records = *list;
        break;
    }
    case TransactionSource::orvoMoneyTransfer: {
        auto list = OrvoMoneyTransfer::listFromJson(v);
        if (!list) return std::nullopt;
        s.records = *list;
        break;
    }
    case TransactionSource::cardlessWithdrawal: {
        auto list = CardlessWithdrawal::listFromJson(v);
        if (!list) return std::nullopt;
        s.records = *list;
        break;
    }
    case TransactionSource::harvestClaim: {
        auto list = HarvestClaim::listFromJson(v);
        if (!list) return std::nullopt;
        s.records = *list;
        break;
    }
    case TransactionSource::passTransfer: {
        auto list = PassTransfer::listFromJson(v);
        if (!list) return std::nullopt;
        s.records = *list;
        break;
    }
    }
    return ValueBox<TransactionSources>(std::move(s));
}

// The generic lambda is compiled for every list type in the variant, so a type added there must
// also be one json::writeList can write.
QJsonArray writeSources(const TransactionSources &s)
{
    return std::visit([](const auto &list) { return json::writeList(list); }, s.records);
}

} // namespace

// None for a type without a table row; callers then leave the key out rather than write an empty
// code.
std::optional<QString> transactionTypeCode(TransactionTypes t)
{
    for (const TypeCode &c : kTypeCodes) {
        if (c.type == t)
            return QString::fromLatin1(c.code);
    }
    return std::nullopt;
}

// Compares the whole code exactly, without trimming or folding case: "C" gives credit, "c" gives
// none.
std::optional<TransactionTypes> transactionTypeFromCode(const QString &code)
{
    for (const TypeCode &c : kTypeCodes) {
        if (code == QLatin1String(c.code))
            return c.type;
    }
    return std::nullopt;
}

TransactionReference TransactionReference::fromJson(const QJsonObject &obj)
{
    TransactionReference r;
    r.transactionReferenceNumber = json::textForm(obj.value(QLatin1String("transactionReferenceNumber")));
    r.subSequenceNumber = json::integerFromText(obj.value(QLatin1String("subSequenceNumber")));
    return r;
}

QJsonObject TransactionReference::toJson() const
{
    QJsonObject obj;
    json::putIfSet(obj, "transactionReferenceNumber", transactionReferenceNumber);
    json::putIfSet(obj, "subSequenceNumber", subSequenceNumber);
    return obj;
}

GradientStyle GradientStyle::fromJson(const QJsonObject &obj)
{
    GradientStyle g;
    g.startColor = json::text(obj.value(QLatin1String("startColor")));
    g.endColor = json::text(obj.value(QLatin1String("endColor")));
    return g;
}

QJsonObject GradientStyle::toJson() const
{
    QJsonObject obj;
    json::putIfSet(obj, "startColor", startColor);
    json::putIfSet(obj, "endColor", endColor);
    return obj;
}

// Reads one row. The order matters at the start only: the description rule works on the object
// before the fields are taken from it.
TransactionItem TransactionItem::fromJson(const QJsonObject &received, TransactionSource source)
{
    // A copy, because the description rule inserts into the object and the caller's reply must
    // stay as received.
    QJsonObject obj = received;
    applyDescriptionRule(obj);

    TransactionItem t;
    t.id = json::textForm(obj.value(QLatin1String("id")));
    t.name = json::text(obj.value(QLatin1String("name")));
    // A row without a name of its own shows the payee's account number instead. The fallback is
    // stored in name, so toJson writes it under "name".
    if (!t.name)
        t.name = json::text(obj.value(QLatin1String("payeeDetails")).toObject().value(QLatin1String("accountNumber")));
    // Picks up the text the description rule may just have inserted, so entities in a payee's
    // nickname or account name are decoded too.
    t.description = decoded(json::textForm(obj.value(QLatin1String("description"))));
    t.url = json::text(obj.value(QLatin1String("url")));
    t.image = json::text(obj.value(QLatin1String("image")));
    t.date = readIsoDateTime(obj.value(QLatin1String("date")));
    t.type = readType(obj.value(QLatin1String("type")));
    if (const auto style = json::object(obj.value(QLatin1String("style"))))
        t.style = GradientStyle::fromJson(*style);
    t.count = json::integer(obj.value(QLatin1String("count")));
    t.postingDate = json::text(obj.value(QLatin1String("postingDate")));
    t.valueDate = json::text(obj.value(QLatin1String("valueDate")));
    t.transactionDate = json::text(obj.value(QLatin1String("transactionDate")));
    // The account may come under several keys. The key it came under is not remembered: a value
    // read from "debitCardNo" is written as "debitAccountId".
    t.debitAccountId = AccountId::fromJsonOrString(json::first(obj, {"debitAccountId", "accountId", "debitCardNo"}));
    t.counterPartyAccountId = json::text(obj.value(QLatin1String("counterPartyAccountId")));
    t.branchId = json::textForm(obj.value(QLatin1String("branchId")));
    if (const auto key = json::object(obj.value(QLatin1String("key"))))
        t.key = TransactionReference::fromJson(*key);
    // The second spelling is a key looked for in replies, so it must stay exactly as it is.
    // Writing uses the first spelling.
    t.transactionType = readType(json::first(obj, {"transactionType", "transctionType"}));
    t.runningBalance = readCurrencyAmount(obj.value(QLatin1String("runningBalance")));
    t.toDate = json::text(obj.value(QLatin1String("toDate")));
    t.fromDate = json::text(obj.value(QLatin1String("fromDate")));
    t.partyId = AccountId::fromJsonOrString(obj.value(QLatin1String("partyId")));
    // Both keys fill the same field, and toJson writes it as "amount".
    t.amount = readCurrencyAmount(json::first(obj, {"amount", "amountInAccountCurrency"}));
    t.userReferenceNo = json::textForm(json::first(obj, {"userReferenceNo", "userReferenceNumber"}));
    t.remarks = decoded(json::textForm(obj.value(QLatin1String("remarks"))));
    t.purpose = json::text(obj.value(QLatin1String("purpose")));
    t.billerId = json::textForm(obj.value(QLatin1String("billerId")));
    t.billNumber = json::textForm(obj.value(QLatin1String("billNumber")));
    t.billDate = json::text(obj.value(QLatin1String("billDate")));
    t.relationshipNumber = json::textForm(obj.value(QLatin1String("relationshipNumber")));
    t.dictionaryArray = json::array(obj.value(QLatin1String("dictionaryArray")));
    t.referenceId = json::textForm(obj.value(QLatin1String("referenceId")));
    t.payeeId = json::textForm(obj.value(QLatin1String("payeeId")));
    t.billerCategory = json::text(obj.value(QLatin1String("billerCategory")));
    // With the default source this stays unset even if the reply has the list; histories that need
    // the records must name their kind.
    t.transactions = readSources(obj.value(QLatin1String("transactions")), source);
    t.region = json::text(obj.value(QLatin1String("region")));
    return t;
}

// None means the value was no array, while an empty array gives an empty list, so a caller can
// tell the two apart. Entries that are not objects are skipped, which can make the result shorter
// than the array.
std::optional<QList<TransactionItem>> TransactionItem::listFromJson(const QJsonValue &v, TransactionSource source)
{
    if (!v.isArray())
        return std::nullopt;
    QList<TransactionItem> out;
    const QJsonArray arr = v.toArray();
    out.reserve(arr.size());
    for (const QJsonValue &e : arr) {
        // The same source applies to the whole list, so one call cannot read rows whose
        // "transactions" hold different kinds.
        if (e.isObject())
            out.append(fromJson(e.toObject(), source));
    }
    return out;
}

// Writes the row under its main key names, whichever alternative key a value was read from. Unset
// fields are mostly left out; remarks is the exception, and QR data adds and replaces keys at the
// end.
QJsonObject TransactionItem::toJson() const
{
    QJsonObject obj;
    json::putIfSet(obj, "id", id);
    json::putIfSet(obj, "name", name);
    json::putIfSet(obj, "description", description);
    json::putIfSet(obj, "url", url);
    json::putIfSet(obj, "image", image);
    if (date)
        obj.insert(QStringLiteral("date"), formatIsoDateTime(*date));
    if (type) {
        // A type may be set and still have no code, for example merchantPayment; the key is then
        // left out.
        if (const auto code = transactionTypeCode(*type))
            obj.insert(QStringLiteral("type"), *code);
    }
    if (style)
        obj.insert(QStringLiteral("style"), style->toJson());
    json::putIfSet(obj, "count", count);
    json::putIfSet(obj, "postingDate", postingDate);
    json::putIfSet(obj, "valueDate", valueDate);
    json::putIfSet(obj, "transactionDate", transactionDate);
    if (debitAccountId)
        obj.insert(QStringLiteral("debitAccountId"), debitAccountId->toJson());
    json::putIfSet(obj, "counterPartyAccountId", counterPartyAccountId);
    json::putIfSet(obj, "branchId", branchId);
    if (key)
        obj.insert(QStringLiteral("key"), key->toJson());
    if (transactionType) {
        if (const auto code = transactionTypeCode(*transactionType))
            obj.insert(QStringLiteral("transactionType"), *code);
    }
    if (runningBalance)
        obj.insert(QStringLiteral("runningBalance"), runningBalance->toJson());
    json::putIfSet(obj, "toDate", toDate);
    json::putIfSet(obj, "fromDate", fromDate);
    if (partyId)
        obj.insert(QStringLiteral("partyId"), partyId->toJson());
    if (amount)
        obj.insert(QStringLiteral("amount"), amount->toJson());
    json::putIfSet(obj, "userReferenceNo", userReferenceNo);
    // Goes through orNull instead of putIfSet, so the "remarks" key is present even when the field
    // is unset.
    obj.insert(QStringLiteral("remarks"), json::orNull(remarks));
    json::putIfSet(obj, "purpose", purpose);
    json::putIfSet(obj, "billerId", billerId);
    json::putIfSet(obj, "billNumber", billNumber);
    json::putIfSet(obj, "billDate", billDate);
    json::putIfSet(obj, "relationshipNumber", relationshipNumber);
    if (dictionaryArray)
        obj.insert(QStringLiteral("dictionaryArray"), *dictionaryArray);
    json::putIfSet(obj, "referenceId", referenceId);
    json::putIfSet(obj, "payeeId", payeeId);
    json::putIfSet(obj, "billerCategory", billerCategory);
    // The first star opens the optional, the second the ValueBox around the list.
    if (transactions)
        obj.insert(QStringLiteral("transactions"), writeSources(**transactions));
    // Runs after the ordinary fields because insert replaces an existing key: the
    // "userReferenceNo" written above gives way to the one set here. Moving this block up would
    // let the ordinary value win again.
    if (qrData) {
        const QVariant beneCode = qrData->value(QStringLiteral("beneCode"));
        // Asks contains, since value() returns an invalid variant for a missing key and would not
        // show whether the code was there.
        if (qrData->contains(QStringLiteral("beneCode"))) {
            obj.insert(QStringLiteral("beneType"), QJsonValue::fromVariant(beneCode));
            obj.insert(QStringLiteral("beneCode"), QJsonValue::fromVariant(beneCode));
        }
        // The scanned text keeps the merchant's order; a record without it
        // is written from the map.
        const QString scanned = qrScanText && QJsonDocument::fromJson(qrScanText->toUtf8()).isObject()
            ? *qrScanText
            : QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(*qrData)).toJson(QJsonDocument::Compact));
        // The scanned text is used only if it parses as a JSON object, otherwise plainObjectText
        // would return nothing for it. The fallback built from the map has its keys in sorted
        // order, as QVariantMap keeps them sorted.
        obj.insert(QStringLiteral("qrScanText"), plainObjectText(scanned));
        obj.insert(QStringLiteral("purposeText"), QStringLiteral("QR Payment"));
        obj.insert(QStringLiteral("status"), QStringLiteral("COM"));
        obj.insert(QStringLiteral("userReferenceNo"), QString());
    }
    return obj;
}

// Walks the text once, byte by byte, instead of going through QJsonObject, which would lose the
// order of the keys. {"beneCode":"M-1","n":5} becomes {beneCode: M-1, n: 5}.
QString plainObjectText(const QString &jsonText)
{
    const QByteArray utf8 = jsonText.toUtf8();
    // The loop below relies on this check: it looks for closing quotes and separators without
    // handling malformed text.
    if (!QJsonDocument::fromJson(utf8).isObject())
        return {};
    // Valid JSON: each token is copied in its place, a string by its
    // decoded text (the JSON reader decodes it), a separator with its blank.
    QString out;
    // Working on UTF-8 bytes is sound, as no byte of a multi-byte character equals a quote or a
    // backslash, and valid JSON has only ASCII outside its strings.
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8.at(i);
        if (c == '"') {
            qsizetype end = i + 1;
            // A backslash and the byte after it are stepped over together, so an escaped quote
            // does not end the string. For "a\"b" the scan stops at the last quote.
            while (end < utf8.size() && utf8.at(end) != '"')
                end += utf8.at(end) == '\\' ? 2 : 1;
            // The string goes into a one-element array with its quotes, because QJsonDocument
            // takes an array or object at the top level; the reader then resolves the escapes. A
            // colon or comma inside a string is copied with it and gains no blank.
            const QByteArray wrapped = '[' + utf8.mid(i, end - i + 1) + ']';
            out += QJsonDocument::fromJson(wrapped).array().at(0).toString();
            // Leaves the index on the closing quote; the loop's own step moves past it.
            i = end;
        } else if (c == ':') {
            out += QStringLiteral(": ");
        } else if (c == ',') {
            out += QStringLiteral(", ");
        } else if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            // Braces, brackets, digits and the letters of true, false and null arrive here. Blanks
            // of the source text are dropped, so the spacing does not depend on how it was
            // formatted.
            out += QLatin1Char(c);
        }
    }
    return out;
}

// The unknown period leaves the switch and shares the closing return, which also covers a value
// outside the enum. There is no default label, so compilers that check enum switches can report a
// period added without a case.
QString searchByPeriodCode(SearchByPeriod p)
{
    switch (p) {
    case SearchByPeriod::currentPeriod: return QStringLiteral("CPR");
    case SearchByPeriod::previousMonth: return QStringLiteral("PMT");
    case SearchByPeriod::previousQuarter: return QStringLiteral("PQT");
    case SearchByPeriod::selectDateRange: return QStringLiteral("SPD");
    case SearchByPeriod::unknown: break;
    }
    return QStringLiteral("LNT");
}

// Builds the filter from the set fields. Amounts and the number of transactions are sent as texts,
// not as JSON numbers.
QJsonObject TransactionSearchCriteria::toJson() const
{
    QJsonObject obj;
    if (fromDate)
        obj.insert(QStringLiteral("fromDate"), formatDate(*fromDate));
    if (toDate)
        obj.insert(QStringLiteral("toDate"), formatDate(*toDate));
    if (searchBy)
        obj.insert(QStringLiteral("searchBy"), searchByPeriodCode(*searchBy));
    if (transactionType) {
        // A type without a code adds no filter, so the request then goes out as if no type had
        // been chosen.
        if (const auto code = transactionTypeCode(*transactionType))
            obj.insert(QStringLiteral("transactionType"), *code);
    }
    // The shortest form has just the digits needed to read the same double back: 0.1 is sent as
    // "0.1", without rounding noise.
    if (fromAmount)
        obj.insert(QStringLiteral("fromAmount"), QString::number(*fromAmount, 'g', QLocale::FloatingPointShortest));
    if (toAmount)
        obj.insert(QStringLiteral("toAmount"), QString::number(*toAmount, 'g', QLocale::FloatingPointShortest));
    if (noOfTransactions)
        obj.insert(QStringLiteral("noOfTransactions"), QString::number(*noOfTransactions));
    json::putIfSet(obj, "media", media);
    json::putIfSet(obj, "mediaFormat", mediaFormat);
    return obj;
}

} // namespace zivra
