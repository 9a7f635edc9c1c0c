/*
 * Implements how the input, amount, phone, checkbox, hidden and header elements read their entry,
 * change it and add it to the form's flat and nested maps. A text entry has two homes: m_text,
 * which the rules check, and m_item.value, from which the maps are built. parse() fills both, and
 * save() copies the text back into the record. The amount and phone elements also write the record
 * on every edit, since the fee and the phone's length check depend on it, while the checkbox works
 * on the record alone.
 */
#include "text_elements.h"

#include "amount_rules.h"
#include "digit_formatters.h"
#include "json_fields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>

namespace zivra::forms {

namespace {

QJsonObject flatIfSet(const FormItem &item)
{
    if (!item.value)
        return {};
    return QJsonObject{{item.idKey(), *item.value}};
}

QJsonObject nestedIfSet(const FormItem &item, bool merge)
{
    if (!item.value)
        return {};
    return nestedEntries({{item.nameKey(), *item.value}}, merge);
}

// A missing key, or one with no text form, becomes the text "null", so a map entry can still be
// written.
QString keyText(const std::optional<QJsonValue> &v)
{
    return v ? json::textForm(*v).value_or(QStringLiteral("null")) : QStringLiteral("null");
}

} // namespace

// Missing or unreadable numbers count as 0, so the fee sums below need no checks of their own.
double decimalOf(const std::optional<QJsonValue> &value)
{
    if (!value)
        return 0;
    return json::numberFromText(*value).value_or(0);
}

QString plainNumber(double value)
{
    QString text = QString::number(value, 'f', 6);
    // Asking for the point first keeps whole zeros: "100.000000" shrinks to "100" and stops there,
    // "12.500000" to "12.5". A tiny negative ends as "-0", which becomes "0".
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// --- input -------------------------------------------------------------------

bool InputElement::parse(const QJsonObject &obj, QString *badKey)
{
    if (!FormElement::parse(obj, badKey))
        return false;
    // The stored value goes through the item's filters, but only m_text gets the filtered form;
    // the record keeps the original until save().
    m_text = applyAllowedCharacters(m_item.valueText(), m_item.formatters);
    return true;
}

QString InputElement::filtered(const QString &text) const
{
    const QString allowed = applyAllowedCharacters(text, m_item.formatters);
    // A number keyboard has neither sign nor point: digits of both kinds
    // only, anything else refused as the kit's amount field refuses it.
    if (m_item.keyboard == KeyboardKind::Number)
        return keptAmountText(m_text, allowed, QString(), true);
    return allowed;
}

void InputElement::save() { m_item.value = QJsonValue(m_text); }

std::optional<QString> InputElement::validationError() const { return failingMessage(m_text, m_item.validations); }

QJsonObject InputElement::valueMap() const { return flatIfSet(m_item); }
QJsonObject InputElement::submitMap() const { return nestedIfSet(m_item, true); }

// --- amount ------------------------------------------------------------------

bool AmountElement::parse(const QJsonObject &obj, QString *badKey)
{
    if (!FormElement::parse(obj, badKey))
        return false;
    m_text = applyAllowedCharacters(m_item.valueText(), m_item.formatters);
    return true;
}

QString AmountElement::filtered(const QString &text) const
{
    // The kit's amount rule after the item's own filters: a keystroke that
    // makes no amount of the currency is refused, never half taken.
    return keptAmountText(m_text, applyAllowedCharacters(latinDigits(text), m_item.formatters), currency());
}

void AmountElement::edit(const QString &text)
{
    // Both are written at once because amount(), fee() and total() read the record and must follow
    // the typing without waiting for save().
    m_text = text;
    m_item.value = QJsonValue(text);
    Q_EMIT changed(text);
}

void AmountElement::save() { m_item.value = QJsonValue(m_text); }

void AmountElement::chooseOption(int index)
{
    if (!m_item.options || index < 0 || index >= m_item.options->size())
        return;
    // Cleared first so that only the new choice stays selected; chosen() returns the first
    // selected option it finds. The listener gets the option's record here, but the bare text from
    // edit().
    for (FormOption &o : *m_item.options)
        o.selected = false;
    (*m_item.options)[index].selected = true;
    Q_EMIT itemChanged();
    Q_EMIT changed(m_item.options->at(index).toJson().toVariantMap());
}

// Points into m_item.options rather than at a copy, so it is good only while that list is
// unchanged; chosenIndex() gets the position by subtracting the list's start.
const FormOption *AmountElement::chosen() const
{
    if (!m_item.options)
        return nullptr;
    for (const FormOption &o : *m_item.options) {
        if (o.selected)
            return &o;
    }
    return nullptr;
}

QString AmountElement::currency() const
{
    const auto &attrs = m_item.attributes;
    if (!attrs || !attrs->leading || !(*attrs->leading)->value)
        return {};
    return json::textForm(*(*attrs->leading)->value).value_or(QString());
}

QVariantList AmountElement::options() const
{
    QVariantList out;
    if (m_item.options) {
        for (int i = 0; i < m_item.options->size(); ++i)
            out.append(optionView(m_item.options->at(i), i));
    }
    return out;
}

int AmountElement::chosenIndex() const
{
    const FormOption *c = chosen();
    return c ? int(c - m_item.options->data()) : -1;
}

QString AmountElement::feeLabel() const
{
    const auto &attrs = m_item.attributes;
    return attrs && attrs->label ? attrs->label->toString() : QString();
}

bool AmountElement::hasFee() const
{
    const auto &attrs = m_item.attributes;
    return attrs && attrs->extra && attrs->leading;
}

bool AmountElement::showsSummary() const { return hasFee(); }

double AmountElement::amount() const { return decimalOf(m_item.value); }

// Fixed part plus a share of the amount, but at least the minimum: with 5 fixed, rate 0.01 and
// minimum 10, an amount of 1000 gives 15, and 100 gives 10 instead of 6.
double AmountElement::fee() const
{
    const auto &attrs = m_item.attributes;
    if (!attrs)
        return 0;
    const double fixed = decimalOf(attrs->value);
    const double rate = decimalOf(attrs->extra);
    const double minimum = decimalOf(attrs->minValue);
    return std::max(fixed + amount() * rate, minimum);
}

double AmountElement::total() const
{
    const FormOption *c = chosen();
    // Option "2" does not add the fee on top: amount 100 and fee 15 give 100 here and 115 for
    // other choices. A fee above the amount wins.
    if (c && c->id == QLatin1String("2"))
        return std::max(fee(), amount());
    return fee() + amount();
}

// Grouped with two decimals, so 1234.5 reads "1,234.50"; totalText() leaves out grouping and
// trailing zeros and gives "1234.5".
QString AmountElement::feeText() const
{
    const QString code = currency();
    return QLocale(QLocale::English).toString(fee(), 'f', 2) + QLatin1Char(' ') + code;
}

QString AmountElement::totalText() const { return plainNumber(total()) + QLatin1Char(' ') + currency(); }

std::optional<QString> AmountElement::validationError() const
{
    if (auto message = failingMessage(m_text, m_item.validations))
        return message;
    const FormOption *c = chosen();
    if (c && c->id == QLatin1String("2")) {
        // Under option "2" the amount must cover the fee, so 10 against a fee of 15 fails and 15
        // against it passes. Text that is no number counts as 0.
        const double entered = json::numberFromText(QJsonValue(m_text)).value_or(0);
        if (entered < fee())
            return formTranslate(QStringLiteral("Min amount")) + QLatin1Char(' ') + plainNumber(fee());
    }
    return std::nullopt;
}

// Submitting uses the name keys and nested paths, otherwise the id keys and a flat map where a
// later entry replaces an earlier one of the same key. Without a fee the second entry is the
// chosen option's id, or null.
QJsonObject AmountElement::entries(bool submit) const
{
    QList<QPair<QString, QJsonValue>> list;
    const FormItemAttributes attrs = m_item.attributes.value_or(FormItemAttributes{});
    const QString itemKey = submit ? m_item.nameKey() : m_item.idKey();
    const QString attrKey = keyText(submit ? attrs.name : attrs.id);
    const double amt = amount();
    const FormOption *c = chosen();
    if (!hasFee()) {
        list.append({itemKey, amt});
        list.append({attrKey, c ? QJsonValue(c->id) : QJsonValue(QJsonValue::Null)});
    } else {
        const double f = fee();
        const QString id = c ? c->id : QString();
        double totalValue = 0;
        // The two maps differ for option "0": with amount 100 and fee 15 it submits 100, while the
        // flat map holds 115. Option "2" gives 100 in both, other choices 115.
        if (submit)
            totalValue = id == QLatin1String("2") ? std::max(f, amt) : id == QLatin1String("0") ? amt : f + amt;
        else
            totalValue = f == 0 ? amt : id == QLatin1String("2") ? std::max(f, amt) : f + amt;
        list.append({itemKey, totalValue});
        if (f != 0)
            list.append({attrKey, f});
    }
    if (attrs.leading) {
        const FormItemAttributes &leading = **attrs.leading;
        const auto &key = submit ? leading.name : leading.id;
        if (key && !key->isNull())
            list.append({keyText(key), leading.value.value_or(QJsonValue(QJsonValue::Null))});
    }
    if (submit)
        return nestedEntries(list, true);
    QJsonObject flat;
    for (const auto &[k, v] : list)
        flat.insert(k, v);
    return flat;
}

QJsonObject AmountElement::valueMap() const { return entries(false); }
QJsonObject AmountElement::submitMap() const { return entries(true); }

// --- phone -------------------------------------------------------------------

bool PhoneElement::parse(const QJsonObject &obj, QString *badKey)
{
    if (!FormElement::parse(obj, badKey))
        return false;
    m_text = m_item.valueText();
    return true;
}

int PhoneElement::maxLength() const
{
    const auto &attrs = m_item.attributes;
    // -1 stands for no limit, and edit() then never sets busy.
    return attrs ? attrs->maxLengthNumber().value_or(-1) : -1;
}

bool PhoneElement::busy() const
{
    const auto &attrs = m_item.attributes;
    // The busy flag lives in the record, as extra of the leading attributes, so it travels with
    // the item that edit() sends out.
    return attrs && attrs->leading && (*attrs->leading)->extra == QJsonValue(true);
}

void PhoneElement::setBusy(bool busy)
{
    auto &attrs = m_item.attributes;
    if (!attrs)
        return;
    if (!attrs->leading) {
        FormItemAttributes slot;
        slot.id = QJsonValue(QString());
        slot.name = QJsonValue(QString());
        attrs->leading = ValueBox<FormItemAttributes>(slot);
    }
    (*attrs->leading)->extra = QJsonValue(busy);
    Q_EMIT itemChanged();
}

void PhoneElement::setResult(const QVariant &result)
{
    m_result = result;
    Q_EMIT itemChanged();
}

QString PhoneElement::filtered(const QString &text) const
{
    return applyAllowedCharacters(text, m_item.formatters ? m_item.formatters : QStringList{QStringLiteral("[0-9]")});
}

void PhoneElement::edit(const QString &text)
{
    // Read before the record is overwritten: the old length tells whether a complete number has
    // just been broken.
    const QString previous = m_item.valueText();
    m_item.value = QJsonValue(text);
    m_text = text;
    auto &attrs = m_item.attributes;
    if (!attrs || !attrs->extra)
        return;
    const int max = maxLength();
    // With a length of 9, going from 8 to 9 digits that pass every rule sets busy, drops the old
    // result and notifies; going from 9 to 8 drops the result and notifies; 7 to 8 ends early. A
    // full number that fails a rule ends without a signal.
    if (max >= 0 && text.size() == max) {
        if (m_item.validations) {
            for (const FormValidation &rule : *m_item.validations) {
                if (!QRegularExpression(rule.regex).match(text).hasMatch())
                    return;
            }
        }
        setBusy(true);
    } else if (!(max >= 0 && previous.size() == max)) {
        return;
    }
    if (attrs->leading)
        (*attrs->leading)->value.reset();
    m_result = QVariant();
    Q_EMIT itemChanged();
    Q_EMIT changed(m_item.toJson().toVariantMap());
}

void PhoneElement::save() { m_item.value = QJsonValue(m_text); }

std::optional<QString> PhoneElement::validationError() const { return failingMessage(m_text, m_item.validations); }

QJsonObject PhoneElement::valueMap() const { return flatIfSet(m_item); }
QJsonObject PhoneElement::submitMap() const { return nestedIfSet(m_item, false); }

// --- checkbox ----------------------------------------------------------------

bool CheckboxElement::ticked(const QString &id) const
{
    if (!m_item.value || !m_item.value->isArray())
        return false;
    for (const QJsonValue &v : m_item.value->toArray()) {
        if (json::textForm(v) == id)
            return true;
    }
    return false;
}

QVariantList CheckboxElement::options() const
{
    QVariantList out;
    if (!m_item.options)
        return out;
    for (int i = 0; i < m_item.options->size(); ++i) {
        QVariantMap view = optionView(m_item.options->at(i), i);
        view.insert(QStringLiteral("ticked"), ticked(m_item.options->at(i).id));
        out.append(view);
    }
    return out;
}

void CheckboxElement::toggle(int index)
{
    if (!m_item.enabled || !m_item.options || index < 0 || index >= m_item.options->size())
        return;
    FormOption &option = (*m_item.options)[index];
    // A value that is no array is dropped and a new list started.
    QJsonArray list = m_item.value && m_item.value->isArray() ? m_item.value->toArray() : QJsonArray();
    const bool tick = !ticked(option.id);
    if (tick) {
        list.append(option.id);
    } else {
        // Backwards, so that a removal does not shift entries still to be looked at. Duplicates
        // all go: unticking "1" in ["1", "2", "1"] leaves ["2"].
        for (qsizetype i = list.size() - 1; i >= 0; --i) {
            if (json::textForm(list.at(i)) == option.id)
                list.removeAt(i);
        }
    }
    m_item.value = list;
    option.selected = tick;
    Q_EMIT itemChanged();
    Q_EMIT changed(m_item.toJson().toVariantMap());
}

QJsonObject CheckboxElement::valueMap() const
{
    // Without a value this map holds the text "null", whereas submitMap() then adds no entry.
    const QString text = m_item.value ? json::textForm(*m_item.value).value_or(QStringLiteral("null"))
                                      : QStringLiteral("null");
    return QJsonObject{{m_item.idKey(), text}};
}

QJsonObject CheckboxElement::submitMap() const
{
    if (!m_item.value)
        return {};
    return nestedEntries({{m_item.nameKey(), json::textForm(*m_item.value).value_or(QString())}}, false);
}

// --- hidden and header ---------------------------------------------------------

QJsonObject HiddenElement::valueMap() const { return flatIfSet(m_item); }
QJsonObject HiddenElement::submitMap() const { return nestedIfSet(m_item, false); }

bool HeaderElement::parse(const QJsonObject &obj, QString *badKey)
{
    // A header has its own record, so the base parse() is not used; the kind and the name are
    // copied into m_item, where the inherited label() finds its text.
    auto header = FormHeader::fromJson(obj, badKey);
    if (!header)
        return false;
    m_header = std::move(*header);
    m_item.element = FormElementKind::Header;
    m_item.label = m_header.name;
    return true;
}

QString HeaderElement::backgroundColor() const
{
    return m_header.backgroundColor ? colorToHex(*m_header.backgroundColor) : QString();
}

QString HeaderElement::foregroundColor() const
{
    return m_header.foregroundColor ? colorToHex(*m_header.foregroundColor) : QString();
}

} // namespace zivra::forms
