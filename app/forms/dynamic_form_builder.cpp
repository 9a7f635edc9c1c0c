/*
 * Makes form elements from JSON, owns them, and runs checks, saves and value collection over them.
 * build turns a text into JSON, checks the whole description, and only then creates the elements
 * by kind name through the registry; their signals are passed on as the builder's own. While the
 * element list is not empty, build only sets the gaps anew, so clear has to come before another
 * description is read. Nested forms have builders of their own, which validateAll and saveAll walk
 * into.
 */
#include "dynamic_form_builder.h"

#include "choice_elements.h"
#include "credit_card_element.h"
#include "date_time_elements.h"
#include "forms_logging.h"
#include "text_elements.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zivra::forms {

namespace {

using Factory = std::unique_ptr<FormElement> (*)();

// Gives the constructors of different element types one signature, so the table can hold them as
// plain function pointers.
template <typename T>
std::unique_ptr<FormElement> make()
{
    return std::make_unique<T>();
}

const QList<QPair<QString, Factory>> &registryEntries()
{
    // Names are matched exactly, letter case included, and their order here is the order kinds()
    // gives.
    static const QList<QPair<QString, Factory>> entries{
        {QStringLiteral("input"), &make<InputElement>},
        {QStringLiteral("amount"), &make<AmountElement>},
        {QStringLiteral("creditCard"), &make<CreditCardElement>},
        {QStringLiteral("date"), &make<DateElement>},
        {QStringLiteral("time"), &make<TimeElement>},
        {QStringLiteral("checkbox"), &make<CheckboxElement>},
        {QStringLiteral("radio"), &make<RadioElement>},
        {QStringLiteral("select"), &make<SelectElement>},
        {QStringLiteral("chip"), &make<ChipElement>},
        {QStringLiteral("filter"), &make<FilterElement>},
        {QStringLiteral("header"), &make<HeaderElement>},
        {QStringLiteral("hidden"), &make<HiddenElement>},
        {QStringLiteral("phone"), &make<PhoneElement>},
        {QStringLiteral("grid"), &make<GridElement>},
        {QStringLiteral("list"), &make<ListElement>},
    };
    return entries;
}

// Hidden elements, and selects or filters with fewer than two options,
// stand without a gap before them.
bool wantsGap(const FormElement &e)
{
    const QString kind = e.kind();
    if (kind == QLatin1String("hidden"))
        return false;
    // A filter with one option gets no gap, one with two does; a radio gets its gap whatever its
    // option count.
    if ((kind == QLatin1String("select") || kind == QLatin1String("filter")) && e.optionCount() < 2)
        return false;
    return true;
}

QString compactJson(const QJsonValue &v)
{
    // QJsonDocument takes only an array or an object, so a plain value goes through QVariant
    // instead.
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    if (v.isObject())
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    return v.toVariant().toString();
}

} // namespace

std::unique_ptr<FormElement> FormElementRegistry::create(const QString &kind)
{
    for (const auto &[name, factory] : registryEntries()) {
        if (name == kind)
            return factory();
    }
    return nullptr;
}

QStringList FormElementRegistry::kinds()
{
    QStringList names;
    for (const auto &entry : registryEntries())
        names.append(entry.first);
    return names;
}

DynamicFormBuilder::DynamicFormBuilder(QObject *parent)
    : QObject(parent)
{
}

DynamicFormBuilder::~DynamicFormBuilder() = default;

QQmlListProperty<FormElement> DynamicFormBuilder::elementList()
{
    using List = QQmlListProperty<FormElement>;
    // QML gets only count and at, so it cannot append or clear. Both read m_elements itself, not a
    // copy.
    const auto count = [](List *list) { return static_cast<const QList<FormElement *> *>(list->data)->size(); };
    const auto at = [](List *list, qsizetype i) { return static_cast<const QList<FormElement *> *>(list->data)->at(i); };
    return List(this, &m_elements, count, at);
}

bool DynamicFormBuilder::build(const QJsonValue &description, bool compact, QString *badKey)
{
    // The description is not looked at here, so even a different or broken one returns true while
    // elements exist.
    if (!m_elements.isEmpty()) {
        m_compact = compact;
        layOut();
        return true;
    }
    QJsonValue json = description;
    if (json.isString()) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(json.toString().toUtf8(), &error);
        if (error.error != QJsonParseError::NoError) {
            // Text that is not JSON has no key of its own to name.
            if (badKey)
                *badKey = QStringLiteral("description");
            return false;
        }
        json = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    }
    // A description that breaks the format is refused whole.
    QString refusedKey;
    if (!checkFormDescription(json, &refusedKey)) {
        if (badKey)
            *badKey = refusedKey;
        return false;
    }
    // Set only after the checks, so a refused description leaves the builder as it was.
    m_compact = compact;
    if (json.isArray())
        buildFromList(json.toArray());
    else
        buildFromMap(json);
    // Gaps are set before the signal, so views that read the new elements find them in place.
    layOut();
    Q_EMIT elementsChanged();
    return true;
}

bool DynamicFormBuilder::build(const QList<FormItem> &items, bool compact, QString *badKey)
{
    QJsonArray list;
    for (const FormItem &item : items)
        list.append(item.toJson());
    return build(QJsonValue(list), compact, badKey);
}

void DynamicFormBuilder::buildFromMap(const QJsonValue &object)
{
    if (!object.isObject())
        return;
    const QJsonValue element = object.toObject().value(QStringLiteral("element"));
    if (!element.isString())
        return;
    std::unique_ptr<FormElement> e = FormElementRegistry::create(element.toString());
    if (!e) {
        // An unknown kind is skipped and the rest of the form still builds. If no element is left,
        // the list stays empty and the next build parses again.
        qCInfo(lcForms).noquote() << "buildFromMap => Not support parser type :" << element.toString();
        return;
    }
    QString badKey;
    if (!e->parse(object.toObject(), &badKey)) {
        // The description was checked as a whole; an element refusing here
        // would be a reader fault, still never shown half-read.
        qCWarning(lcForms) << "form element refused at key" << badKey;
        return;
    }
    // From here on the QObject parent owns the element; on the earlier returns the unique_ptr
    // frees it.
    FormElement *raw = e.release();
    raw->setParent(this);
    connect(raw, &FormElement::changed, this, &DynamicFormBuilder::changed);
    connect(raw, &FormElement::validationRequested, this, &DynamicFormBuilder::validationRequested);
    m_elements.append(raw);
}

void DynamicFormBuilder::buildFromList(const QJsonArray &list)
{
    if (list.isEmpty()) {
        qCInfo(lcForms).noquote() << "buildFromList => Not support parser list:" << compactJson(list);
        return;
    }
    for (const QJsonValue &v : list)
        buildFromMap(v);
}

void DynamicFormBuilder::layOut()
{
    // Compact turns every gap off. Otherwise the first element can have one too, as position plays
    // no part.
    for (FormElement *e : std::as_const(m_elements))
        e->setGapBefore(!m_compact && wantsGap(*e));
}

void DynamicFormBuilder::clear()
{
    if (m_elements.isEmpty())
        return;
    // The list is emptied and the views are told while the old elements still exist, so that a
    // view does not read a deleted one.
    const QList<FormElement *> old = std::exchange(m_elements, {});
    Q_EMIT elementsChanged();
    for (FormElement *e : old) {
        // Deletion waits for the event loop, since clear may run inside a signal of one of these
        // elements. The disconnect keeps their signals from this builder until then.
        e->disconnect(this);
        e->deleteLater();
    }
}

void DynamicFormBuilder::refresh()
{
    for (FormElement *e : std::as_const(m_elements))
        e->refresh();
}

bool DynamicFormBuilder::validateAll()
{
    bool valid = true;
    for (FormElement *e : std::as_const(m_elements)) {
        // There is no early exit, so that each failing field can show its message, not just the
        // first.
        if (!e->validate())
            valid = false;
        auto *choice = qobject_cast<OptionElement *>(e);
        // Only a nested form that shows is checked: fields under an option that is not chosen
        // cannot fail the form.
        if (choice && choice->showsNested() && !e->childBuilder()->validateAll())
            valid = false;
    }
    return valid;
}

void DynamicFormBuilder::saveAll()
{
    for (FormElement *e : std::as_const(m_elements)) {
        e->save();
        // Unlike validateAll, this does not ask whether the nested form shows.
        if (e->childBuilder())
            e->childBuilder()->saveAll();
    }
}

QJsonObject collectFormValues(const DynamicFormBuilder &builder)
{
    QJsonObject all;
    for (const FormElement *e : builder.elements()) {
        const QJsonObject own = e->valueMap();
        // insert replaces an existing key, so of two elements that give the same id the later
        // one's value stays.
        for (auto it = own.begin(); it != own.end(); ++it)
            all.insert(it.key(), *it);
    }
    return all;
}

QJsonObject collectNestedValues(const DynamicFormBuilder &builder)
{
    QJsonObject all;
    // Merged, since a plain insert of {a: {c: 2}} after {a: {b: 1}} would lose b.
    for (const FormElement *e : builder.elements())
        deepMergeMaps(all, e->submitMap());
    return all;
}

} // namespace zivra::forms
