/*
 * Reads form descriptions from JSON into checked records and writes them back. A description is
 * one element or a list of them, given directly or as JSON text; an element is a header or an
 * item, and an item may hold validations, attributes and options, whose own fields are elements
 * again. A reader gives either a complete record or none, and one bad part refuses the whole
 * element around it. The name of the first offending key travels up through the shared badKey
 * pointer. The kind of an item is settled first, because it decides how "type", "helper" and
 * "value" are read.
 */
#include "form_records.h"

#include "json_fields.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include <utility>

namespace zivra {

namespace {

// In this table and the three below, the position of a name is the numeric value of its
// enumerator. Names and enumerators must be added or moved together, or both reading and writing
// pick the wrong kind.
const char *const kKindNames[] = {"header", "input", "date", "time", "radio", "checkbox", "select", "chip",
                                  "filter", "amount", "creditCard", "hidden", "image", "phone", "grid", "list"};
const char *const kKeyboardNames[] = {"text", "multiline", "number", "phone", "datetime", "emailAddress",
                                      "url", "visiblePassword", "name", "address", "none"};
const char *const kLayoutNames[] = {"vertical", "horizontal"};
const char *const kImageSourceNames[] = {"camera", "gallery", "picker"};

bool refuse(QString *badKey, const char *key)
{
    // Only the first report is kept, so the key found deepest survives while the failure passes up
    // through the callers. The text must be empty at the start of a check, and a null pointer
    // means the caller does not want the key.
    if (badKey && badKey->isEmpty())
        *badKey = QLatin1String(key);
    // Always false, so that a bool function can report and fail in one return statement.
    return false;
}

// A missing key reads as undefined; it and an explicit null both count as absent.
bool present(const QJsonValue &v) { return !v.isUndefined() && !v.isNull(); }

// A key that must hold a text when it is present.
bool optionalText(const QJsonObject &obj, const char *key, std::optional<QString> &out, QString *badKey)
{
    // An absent key succeeds and leaves out untouched. Only a present value of another type, such
    // as a number, is refused.
    const QJsonValue v = obj.value(QLatin1String(key));
    if (!present(v))
        return true;
    if (!v.isString())
        return refuse(badKey, key);
    out = v.toString();
    return true;
}

std::optional<QJsonValue> decodedText(const QJsonValue &v)
{
    QJsonParseError error{};
    // A value that is not a string becomes an empty text here and fails to parse like any other
    // broken text.
    const QJsonDocument doc = QJsonDocument::fromJson(v.toString().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    if (doc.isArray())
        return QJsonValue(doc.array());
    // The parser takes only an array or an object at the top level, so what is not an array here
    // is an object.
    return QJsonValue(doc.object());
}

bool kindTakesAttributes(FormElementKind kind)
{
    // For these kinds "helper" is read as structured attributes; for the others it is kept as raw
    // JSON.
    switch (kind) {
    case FormElementKind::Amount:
    case FormElementKind::Phone:
    case FormElementKind::Chip:
    case FormElementKind::Filter:
    case FormElementKind::Grid:
    case FormElementKind::List:
        return true;
    default:
        return false;
    }
}

QString compactText(const QJsonObject &obj) { return QString::fromUtf8(QJsonDocument(obj).toJson(QJsonDocument::Compact)); }

bool checkElementObject(const QJsonObject &obj, QString *badKey)
{
    // The header test is exact. Anything else, even an element without a kind, is checked as an
    // item. The record built here is thrown away, since only its validity counts.
    if (obj.value(QStringLiteral("element")) == QJsonValue(QStringLiteral("header")))
        return FormHeader::fromJson(obj, badKey).has_value();
    return FormItem::fromJson(obj, badKey).has_value();
}

} // namespace

// The kind indexes the table without a range check, so it must be a declared enumerator.
QString formElementKindName(FormElementKind kind) { return QLatin1String(kKindNames[int(kind)]); }

std::optional<FormElementKind> exactFormElementKind(const QString &name)
{
    // Case counts here: "creditCard" is found, "creditcard" is not.
    for (int i = 0; i < int(std::size(kKindNames)); ++i) {
        if (name == QLatin1String(kKindNames[i]))
            return FormElementKind(i);
    }
    return std::nullopt;
}

std::optional<FormElementKind> parseFormElementKind(const std::optional<QString> &name)
{
    if (!name)
        return std::nullopt;
    // An absent name stays absent, but an unknown one such as "slider" becomes an input, so the
    // element can still be shown as a plain entry.
    return exactFormElementKind(*name).value_or(FormElementKind::Input);
}

QString keyboardKindName(KeyboardKind kind) { return QLatin1String(kKeyboardNames[int(kind)]); }

KeyboardKind parseKeyboardKind(const QString &name)
{
    for (int i = 0; i < int(std::size(kKeyboardNames)); ++i) {
        if (name == QLatin1String(kKeyboardNames[i]))
            return KeyboardKind(i);
    }
    // Unlike layouts and image sources, an unknown keyboard has a fallback, and its names are
    // matched with case.
    return KeyboardKind::Text;
}

QString optionLayoutName(OptionLayout layout) { return QLatin1String(kLayoutNames[int(layout)]); }

std::optional<OptionLayout> parseOptionLayout(const QString &name)
{
    for (int i = 0; i < int(std::size(kLayoutNames)); ++i) {
        if (name.compare(QLatin1String(kLayoutNames[i]), Qt::CaseInsensitive) == 0)
            return OptionLayout(i);
    }
    return std::nullopt;
}

QString imageSourceKindName(ImageSourceKind kind) { return QLatin1String(kImageSourceNames[int(kind)]); }

std::optional<ImageSourceKind> parseImageSourceKind(const QString &name)
{
    for (int i = 0; i < int(std::size(kImageSourceNames)); ++i) {
        if (name.compare(QLatin1String(kImageSourceNames[i]), Qt::CaseInsensitive) == 0)
            return ImageSourceKind(i);
    }
    return std::nullopt;
}

// --- attributes --------------------------------------------------------------

std::optional<FormItemAttributes> FormItemAttributes::fromJson(const QJsonObject &obj, QString *badKey)
{
    // "leading" holds attributes that may have a "leading" of their own, so this function reaches
    // itself again through parse. The guard limits that depth and has to live until the function
    // returns.
    json::NestingGuard guard;
    if (guard.tooDeep()) {
        refuse(badKey, "leading");
        return std::nullopt;
    }
    FormItemAttributes a;
    // Copies the value in its JSON type, without checking it; absent and null leave the field
    // unset.
    const auto keep = [&obj](const char *key, std::optional<QJsonValue> &out) {
        const QJsonValue v = obj.value(QLatin1String(key));
        if (present(v))
            out = v;
    };
    keep("id", a.id);
    keep("label", a.label);
    keep("name", a.name);
    keep("value", a.value);
    keep("extra", a.extra);
    keep("minValue", a.minValue);
    const QJsonValue maxLength = obj.value(QStringLiteral("maxLength"));
    if (present(maxLength)) {
        // A length has to come as text. The number 12 refuses the attributes, "12" or " 12 " is
        // kept as it was sent, and a text that is no integer or overflows int, such as "abc", is
        // dropped without an error.
        if (!maxLength.isString()) {
            refuse(badKey, "maxLength");
            return std::nullopt;
        }
        bool ok = false;
        maxLength.toString().trimmed().toInt(&ok);
        if (ok)
            a.maxLength = maxLength;
    }
    const QJsonValue leading = obj.value(QStringLiteral("leading"));
    if (present(leading)) {
        auto nested = parse(leading, badKey);
        if (!nested)
            return std::nullopt;
        // A struct cannot contain itself by value, hence the box around the nested attributes.
        a.leading = ValueBox<FormItemAttributes>(std::move(*nested));
    }
    return a;
}

std::optional<FormItemAttributes> FormItemAttributes::parse(const QJsonValue &value, QString *badKey)
{
    // Accepts the object itself or a text that contains one; a text holding an array is refused. A
    // fault inside the object is reported by fromJson under its own key, so "helper" stands for
    // the wrong shape only.
    if (value.isObject())
        return fromJson(value.toObject(), badKey);
    if (value.isString()) {
        const auto decoded = decodedText(value);
        if (decoded && decoded->isObject())
            return fromJson(decoded->toObject(), badKey);
    }
    refuse(badKey, "helper");
    return std::nullopt;
}

std::optional<int> FormItemAttributes::maxLengthNumber() const
{
    if (!maxLength)
        return std::nullopt;
    bool ok = false;
    // For a JSON number toString is empty and the conversion fails, so the second test picks the
    // number up. That case arises only when the field was set by other means than fromJson, which
    // accepts nothing but text. A fractional number gives 0, the default of toInt.
    const int n = maxLength->toString().trimmed().toInt(&ok);
    if (!ok && maxLength->isDouble())
        return maxLength->toInt();
    return ok ? std::optional<int>(n) : std::nullopt;
}

// --- validation --------------------------------------------------------------

std::optional<FormValidation> FormValidation::fromJson(const QJsonObject &obj, QString *badKey)
{
    const QJsonValue regex = obj.value(QStringLiteral("regex"));
    const QJsonValue message = obj.value(QStringLiteral("message"));
    // A pattern that does not compile could never be met: the form would
    // refuse every entry without telling why.
    if (!regex.isString() || !QRegularExpression(regex.toString()).isValid()) {
        refuse(badKey, "regex");
        return std::nullopt;
    }
    // Both texts are required; an empty one still passes.
    if (!message.isString()) {
        refuse(badKey, "message");
        return std::nullopt;
    }
    FormValidation v;
    v.regex = regex.toString();
    v.message = message.toString();
    // Only the exact text "start" selects the beginning; a missing type, another word or another
    // case means the full value.
    v.scope = obj.value(QStringLiteral("type")) == QJsonValue(QStringLiteral("start")) ? ValidationScope::Start
                                                                                     : ValidationScope::Full;
    return v;
}

QJsonObject FormValidation::toJson() const
{
    return QJsonObject{{QStringLiteral("regex"), regex},
                       {QStringLiteral("message"), message},
                       {QStringLiteral("type"), scope == ValidationScope::Start ? QStringLiteral("start")
                                                                                 : QStringLiteral("full")}};
}

// --- option ------------------------------------------------------------------

std::optional<FormOption> FormOption::fromJson(const QJsonObject &obj, QString *badKey)
{
    // Options hold fields, fields are items, and items hold options again, so the guard bounds
    // this circle.
    json::NestingGuard guard;
    if (guard.tooDeep()) {
        refuse(badKey, "fields");
        return std::nullopt;
    }
    FormOption o;
    const QJsonValue name = obj.value(QStringLiteral("name"));
    if (!name.isString()) {
        refuse(badKey, "name");
        return std::nullopt;
    }
    o.name = name.toString();
    // The id is not required; without one the record keeps its default.
    if (const auto id = json::textForm(obj.value(QStringLiteral("id"))))
        o.id = *id;
    o.description = json::text(obj.value(QStringLiteral("description")));
    o.image = json::text(obj.value(QStringLiteral("image")));
    o.url = json::text(obj.value(QStringLiteral("url")));
    const QJsonValue fields = obj.value(QStringLiteral("fields"));
    // The fields are checked now, so that a broken one refuses the form early, but they are stored
    // as raw JSON. Null entries are skipped by the check and stay in the stored list, so code that
    // reads the fields later must expect them. A value that is not an array is ignored.
    if (fields.isArray()) {
        for (const QJsonValue &f : fields.toArray()) {
            if (f.isNull())
                continue;
            if (!f.isObject()) {
                refuse(badKey, "fields");
                return std::nullopt;
            }
            if (!checkElementObject(f.toObject(), badKey))
                return std::nullopt;
        }
        o.fields = fields.toArray();
    }
    // Only a JSON true selects the option; a text such as "true" does not.
    o.selected = obj.value(QStringLiteral("selected")).toBool(false);
    return o;
}

QJsonObject FormOption::toJson() const
{
    QJsonObject obj{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
    json::putIfSet(obj, "description", description);
    json::putIfSet(obj, "image", image);
    json::putIfSet(obj, "url", url);
    if (fields)
        obj.insert(QStringLiteral("fields"), *fields);
    obj.insert(QStringLiteral("selected"), selected);
    return obj;
}

QString FormOption::textForm() const { return compactText(toJson()); }

// --- item --------------------------------------------------------------------

std::optional<FormItem> FormItem::fromJson(const QJsonObject &obj, QString *badKey)
{
    FormItem item;
    if (const auto id = json::textForm(obj.value(QStringLiteral("id"))))
        item.id = *id;
    std::optional<QString> element;
    // The checks stop at the first key that is present but not a text, and that key is the one
    // reported.
    if (!optionalText(obj, "label", item.label, badKey) || !optionalText(obj, "name", item.name, badKey)
        || !optionalText(obj, "hint", item.hint, badKey) || !optionalText(obj, "element", element, badKey))
        return std::nullopt;
    item.element = parseFormElementKind(element);
    // A missing element is treated as an input for the checks below, while item.element stays
    // unset, so toJson does not write a kind that was never given.
    const FormElementKind kind = item.element.value_or(FormElementKind::Input);
    // A header's "name" is its title, not a submit key.
    if (kind == FormElementKind::Header && item.name) {
        // The exchange moves the title into label, replacing any label sent, and leaves name
        // unset. A header without a name keeps its label.
        item.label = std::exchange(item.name, std::nullopt);
    }

    const QJsonValue type = obj.value(QStringLiteral("type"));
    // The same key means a layout, an image source or a keyboard, depending on the kind, so at
    // most one of the three fields is set. An unknown layout or source stays unset.
    if (type.isString()) {
        if (kind == FormElementKind::Radio)
            item.layout = parseOptionLayout(type.toString());
        else if (kind == FormElementKind::Image)
            item.imageSource = parseImageSourceKind(type.toString());
        else
            item.keyboard = parseKeyboardKind(type.toString());
    }

    const QJsonValue enabled = obj.value(QStringLiteral("enabled"));
    // An item is enabled unless it carries a JSON false; the text "false" does not disable it.
    item.enabled = enabled.isBool() ? enabled.toBool() : true;

    QJsonValue validations = obj.value(QStringLiteral("validations"));
    // The rules may come as an array or as text containing one. The decoded array replaces the
    // value, so both forms go through the same loop below.
    if (validations.isString()) {
        const auto decoded = decodedText(validations);
        if (!decoded || !decoded->isArray()) {
            refuse(badKey, "validations");
            return std::nullopt;
        }
        validations = *decoded;
    }
    // Null or missing rules leave the field unset, while an empty array gives an empty list. A
    // single bad rule refuses the item, so no rule is dropped unnoticed.
    if (present(validations)) {
        if (!validations.isArray()) {
            refuse(badKey, "validations");
            return std::nullopt;
        }
        QList<FormValidation> list;
        for (const QJsonValue &v : validations.toArray()) {
            if (!v.isObject()) {
                refuse(badKey, "validations");
                return std::nullopt;
            }
            auto rule = FormValidation::fromJson(v.toObject(), badKey);
            if (!rule)
                return std::nullopt;
            list.append(*rule);
        }
        item.validations = list;
    }

    const QJsonValue formatters = obj.value(QStringLiteral("formatters"));
    // Formatters are read leniently: a value that is not an array is ignored, and entries without
    // a text form are skipped.
    if (formatters.isArray()) {
        QStringList list;
        for (const QJsonValue &f : formatters.toArray()) {
            if (const auto text = json::textForm(f))
                list.append(*text);
        }
        item.formatters = list;
    }

    const QJsonValue options = obj.value(QStringLiteral("options"));
    if (options.isArray()) {
        QList<FormOption> list;
        for (const QJsonValue &o : options.toArray()) {
            // A null entry is refused here, unlike in the fields of an option, where it is
            // skipped.
            if (!o.isObject()) {
                refuse(badKey, "options");
                return std::nullopt;
            }
            auto option = FormOption::fromJson(o.toObject(), badKey);
            if (!option)
                return std::nullopt;
            list.append(*option);
        }
        item.options = list;
    }

    const QJsonValue helper = obj.value(QStringLiteral("helper"));
    if (kindTakesAttributes(kind) && item.element) {
        // Amount and phone cannot do without their attributes; chip, filter, grid and list may
        // leave them out.
        if (present(helper)) {
            auto attributes = FormItemAttributes::parse(helper, badKey);
            if (!attributes)
                return std::nullopt;
            item.attributes = std::move(*attributes);
        } else if (kind == FormElementKind::Amount || kind == FormElementKind::Phone) {
            refuse(badKey, "helper");
            return std::nullopt;
        }
        // The attributes can be read without a test, because an amount without "helper" has
        // already returned. An amount that has both "extra" and "leading" also needs a label that
        // is a text.
        if (kind == FormElementKind::Amount && item.attributes->extra && item.attributes->leading
            && !(item.attributes->label && item.attributes->label->isString())) {
            refuse(badKey, "label");
            return std::nullopt;
        }
    } else if (present(helper)) {
        item.helper = helper;
    }

    const QJsonValue value = obj.value(QStringLiteral("value"));
    // This test stands before the one for presence, so a credit card with a missing or null value
    // is refused too.
    if (kind == FormElementKind::CreditCard && item.element && !value.isString()) {
        refuse(badKey, "value");
        return std::nullopt;
    }
    if (present(value)) {
        // An item without an element counts as an input, so the value 5 is refused there while "5"
        // is accepted.
        const bool textKind = kind == FormElementKind::Input || kind == FormElementKind::Amount
                              || kind == FormElementKind::Phone;
        if (textKind && !value.isString()) {
            refuse(badKey, "value");
            return std::nullopt;
        }
        // The chosen entries of a checkbox may arrive as text: "[1,2]" is decoded and stored as an
        // array, while "yes" is refused. A value that is not text is kept unchanged.
        if (kind == FormElementKind::Checkbox && value.isString()) {
            const auto decoded = decodedText(value);
            if (!decoded || !decoded->isArray()) {
                refuse(badKey, "value");
                return std::nullopt;
            }
            item.value = *decoded;
        } else {
            item.value = value;
        }
    }
    return item;
}

QJsonObject FormItem::toJson() const
{
    // A header reads as a header object, whose only text is its "name": an
    // item's label is its title there.
    if (element == FormElementKind::Header) {
        FormHeader header;
        header.name = label.value_or(QString());
        header.element = FormElementKind::Header;
        return header.toJson();
    }
    QJsonObject obj;
    json::putIfSet(obj, "id", id);
    json::putIfSet(obj, "label", label);
    json::putIfSet(obj, "name", name);
    json::putIfSet(obj, "hint", hint);
    // Parsed attributes take precedence over the raw helper; fromJson sets only one of them.
    if (attributes)
        obj.insert(QStringLiteral("helper"), attributes->toJson());
    else if (helper)
        obj.insert(QStringLiteral("helper"), *helper);
    if (element)
        obj.insert(QStringLiteral("element"), formElementKindName(*element));
    // All three fields share the key "type", so at most one is written, with the keyboard first in
    // line.
    if (keyboard)
        obj.insert(QStringLiteral("type"), keyboardKindName(*keyboard));
    else if (layout)
        obj.insert(QStringLiteral("type"), optionLayoutName(*layout));
    else if (imageSource)
        obj.insert(QStringLiteral("type"), imageSourceKindName(*imageSource));
    if (value)
        obj.insert(QStringLiteral("value"), *value);
    obj.insert(QStringLiteral("enabled"), enabled);
    if (validations)
        obj.insert(QStringLiteral("validations"), json::writeList(*validations));
    if (formatters)
        obj.insert(QStringLiteral("formatters"), QJsonArray::fromStringList(*formatters));
    if (options)
        obj.insert(QStringLiteral("options"), json::writeList(*options));
    // The id goes out a second time under this key; both copies must stay equal.
    if (id)
        obj.insert(QStringLiteral("formItemId"), *id);
    return obj;
}

QString FormItem::textForm() const { return compactText(toJson()); }

QString FormItem::valueText() const
{
    if (!value)
        return {};
    // A value without a text form gives the same empty text as no value.
    return json::textForm(*value).value_or(QString());
}

// --- header ------------------------------------------------------------------

std::optional<FormHeader> FormHeader::fromJson(const QJsonObject &obj, QString *badKey)
{
    const QJsonValue name = obj.value(QStringLiteral("name"));
    if (!name.isString()) {
        refuse(badKey, "name");
        return std::nullopt;
    }
    FormHeader h;
    h.name = name.toString();
    // A colour may be absent, but one that is present must be a text that parseHexColor accepts;
    // otherwise the header is refused and that colour's key is reported.
    for (const char *key : {"backgroundColor", "foregroundColor"}) {
        const QJsonValue v = obj.value(QLatin1String(key));
        if (!present(v))
            continue;
        const auto color = v.isString() ? parseHexColor(v.toString()) : std::nullopt;
        if (!color) {
            refuse(badKey, key);
            return std::nullopt;
        }
        (qstrcmp(key, "backgroundColor") == 0 ? h.backgroundColor : h.foregroundColor) = *color;
    }
    const QJsonValue element = obj.value(QStringLiteral("element"));
    if (present(element)) {
        // Stricter than an item: an unknown name is refused here instead of becoming an input.
        const auto kind = element.isString() ? exactFormElementKind(element.toString()) : std::nullopt;
        if (!kind) {
            refuse(badKey, "element");
            return std::nullopt;
        }
        h.element = kind;
    }
    return h;
}

QJsonObject FormHeader::toJson() const
{
    QJsonObject obj{{QStringLiteral("name"), name}};
    if (backgroundColor)
        obj.insert(QStringLiteral("backgroundColor"), colorToHex(*backgroundColor));
    if (foregroundColor)
        obj.insert(QStringLiteral("foregroundColor"), colorToHex(*foregroundColor));
    if (element)
        obj.insert(QStringLiteral("element"), formElementKindName(*element));
    return obj;
}

QString FormHeader::textForm() const { return compactText(toJson()); }

bool checkFormDescription(const QJsonValue &description, QString *badKey)
{
    QJsonValue d = description;
    // Only the description as a whole may be JSON text. Entries inside a list must already be
    // objects, apart from null ones, which are skipped.
    if (d.isString()) {
        const auto decoded = decodedText(d);
        if (!decoded)
            return refuse(badKey, "description");
        d = *decoded;
    }
    if (d.isObject())
        return checkElementObject(d.toObject(), badKey);
    if (d.isArray()) {
        for (const QJsonValue &e : d.toArray()) {
            if (e.isNull())
                continue;
            if (!e.isObject())
                return refuse(badKey, "description");
            if (!checkElementObject(e.toObject(), badKey))
                return false;
        }
        return true;
    }
    // No description at all passes, since there is nothing to check; a bare number or boolean does
    // not.
    return d.isNull() || d.isUndefined();
}

} // namespace zivra
