/*
 * Turns a pick among a form item's options into the item's value and gathers that value, with
 * those of any nested form the option opens, for submission. A pick goes through choose(), which
 * checks the index, and mostly on to writeChoice(), which stores the option's id, empties the
 * nested form and signals the change. The nested form is built only in refresh(), from the fields
 * of the option matching the stored value. The chosen option is not stored separately but found
 * again from that value each time.
 */
#include "choice_elements.h"

#include "dynamic_form_builder.h"
#include "forms_logging.h"
#include "json_fields.h"

#include <QJsonDocument>

namespace zivra::forms {

namespace {
constexpr int kActionCodeChosen = 4002;
constexpr int kActionCodeChosenAgain = 4003;
} // namespace

QVariantList OptionElement::options() const
{
    QVariantList out;
    if (!m_item.options)
        return out;
    for (int i = 0; i < m_item.options->size(); ++i)
        out.append(optionView(m_item.options->at(i), i));
    return out;
}

QVariantList OptionElement::choiceItems() const
{
    return choiceItemsOf(options());
}

// Gives -1 for no options, no value, or a value that matches no id. If two options share an id,
// the first wins.
int OptionElement::chosenIndex() const
{
    if (!m_item.options || !m_item.value)
        return -1;
    const auto value = json::textForm(*m_item.value);
    for (int i = 0; i < m_item.options->size(); ++i) {
        if (m_item.options->at(i).id == value)
            return i;
    }
    return -1;
}

// Points into the item's own option list, so the pointer must not be kept across a change to that
// list.
const FormOption *OptionElement::chosen() const
{
    const int i = chosenIndex();
    return i >= 0 ? &m_item.options->at(i) : nullptr;
}

bool OptionElement::showsNested() const
{
    const FormOption *c = chosen();
    return c && c->fields && !c->fields->isEmpty();
}

void OptionElement::refresh()
{
    const FormOption *c = chosen();
    auto &attrs = m_item.attributes;
    // Rewrites the action code only where the attributes already hold a value; it does not add
    // one.
    if (sendsActionCodes() && c && c->selected && attrs && attrs->value)
        attrs->value = QJsonValue(kActionCodeChosenAgain);
    if (showsNested()) {
        // showsNested() is true only with a chosen option, so c is not null here. The fields are
        // handed over as JSON text wrapped in a value, not as an array.
        const QString fields = QString::fromUtf8(QJsonDocument(*c->fields).toJson(QJsonDocument::Compact));
        QString badKey;
        if (!m_child->build(QJsonValue(fields), compactNested(), &badKey))
            qCWarning(lcForms).noquote() << "nested form of option" << c->id << "refused at key" << badKey;
        m_child->refresh();
    }
    Q_EMIT itemChanged();
}

// Does not check the index, so callers must. The option is copied first because slots run by the
// signals may alter the list. Clearing the nested form keeps the previous option's answers out of
// the collected values.
void OptionElement::writeChoice(int index)
{
    const FormOption option = m_item.options->at(index);
    m_item.value = QJsonValue(option.id);
    m_child->clear();
    setError({});
    Q_EMIT itemChanged();
    Q_EMIT changed(option.toJson().toVariantMap());
}

void OptionElement::choose(int index)
{
    if (!m_item.options || index < 0 || index >= m_item.options->size())
        return;
    writeChoice(index);
}

QJsonObject OptionElement::valueMap() const
{
    QJsonObject flat;
    if (m_item.value)
        flat.insert(m_item.idKey(), *m_item.value);
    const QJsonObject nested = collectFormValues(*m_child);
    // A nested value replaces this item's own under the same key.
    for (auto it = nested.begin(); it != nested.end(); ++it)
        flat.insert(it.key(), *it);
    return flat;
}

QJsonObject OptionElement::submitMap() const
{
    QList<QPair<QString, QJsonValue>> entries;
    // Only elements that submit unset items send an explicit null; for others the key is absent.
    if (m_item.value)
        entries.append({m_item.nameKey(), *m_item.value});
    else if (submitsUnset())
        entries.append({m_item.nameKey(), QJsonValue(QJsonValue::Null)});
    const auto &attrs = m_item.attributes;
    if (submitsUnset() && attrs && attrs->value) {
        const QString key = attrs->name ? json::textForm(*attrs->name).value_or(QStringLiteral("null"))
                                        : QStringLiteral("null");
        entries.append({key, *attrs->value});
    }
    QJsonObject own = nestedEntries(entries, mergesEntries());
    deepMergeMaps(own, collectNestedValues(*m_child));
    return own;
}

// --- select ------------------------------------------------------------------

QString SelectElement::checkChoice(int index) const
{
    // An invalid index, including the -1 of no choice, is validated as empty text, so the item's
    // rules decide whether that is acceptable.
    const bool valid = m_item.options && index >= 0 && index < m_item.options->size();
    const QString text = valid ? m_item.options->at(index).textForm() : QString();
    return failingMessage(text, m_item.validations).value_or(QString());
}

std::optional<QString> SelectElement::validationError() const
{
    const QString message = checkChoice(chosenIndex());
    return message.isEmpty() ? std::nullopt : std::optional<QString>(message);
}

// --- radio, chip, filter, grid, list --------------------------------------------

void RadioElement::choose(int index)
{
    if (!m_item.enabled)
        return;
    OptionElement::choose(index);
}

void ChipElement::choose(int index)
{
    if (!m_item.options || index < 0 || index >= m_item.options->size())
        return;
    // The code depends on whether the option was already flagged as selected, and is set before
    // writeChoice() so that its signals find it in place.
    auto &attrs = m_item.attributes;
    if (attrs)
        attrs->value = QJsonValue(m_item.options->at(index).selected ? kActionCodeChosenAgain : kActionCodeChosen);
    writeChoice(index);
}

void ListElement::choose(int index)
{
    if (!m_item.options || index < 0 || index >= m_item.options->size())
        return;
    auto &attrs = m_item.attributes;
    if (attrs)
        attrs->value = QJsonValue(m_item.options->at(index).selected ? kActionCodeChosenAgain : kActionCodeChosen);
    writeChoice(index);
}

void FilterElement::choose(int index)
{
    if (!m_item.enabled || !m_item.options || index < 0 || index >= m_item.options->size())
        return;
    // Leaves exactly one option flagged, before writeChoice() copies the option for its signal.
    for (FormOption &o : *m_item.options)
        o.selected = false;
    (*m_item.options)[index].selected = true;
    writeChoice(index);
}

int GridElement::baseColumns() const
{
    const auto &attrs = m_item.attributes;
    return attrs ? attrs->maxLengthNumber().value_or(0) : 0;
}

// Bypasses writeChoice(): the signal carries the option's url, or an invalid QVariant without one,
// and neither the nested form nor the error is touched.
void GridElement::choose(int index)
{
    if (!m_item.options || index < 0 || index >= m_item.options->size())
        return;
    const FormOption &option = m_item.options->at(index);
    m_item.value = QJsonValue(option.id);
    Q_EMIT itemChanged();
    Q_EMIT changed(option.url ? QVariant(*option.url) : QVariant());
}

} // namespace zivra::forms
