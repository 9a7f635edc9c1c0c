/*
 * Connects a form builder to the owner of the form. Builds, checks and saves are passed down to
 * the builder, while its signals come back here: a change is told to the owner and then refreshes
 * the elements, and a validation request runs validate. A refusal is kept as state for the view.
 */
#include "dynamic_form.h"

#include "forms_logging.h"

namespace zivra::forms {

DynamicForm::DynamicForm(std::function<QString(const QString &)> translate, QObject *parent)
    : QObject(parent)
    , m_builder(new DynamicFormBuilder(this))
{
    setFormTranslate(std::move(translate));
    connect(m_builder, &DynamicFormBuilder::changed, this, &DynamicForm::onChanged);
    connect(m_builder, &DynamicFormBuilder::validationRequested, this, &DynamicForm::validate);
}

bool DynamicForm::build(const QJsonValue &description, bool compact)
{
    // Read before the build, which fills the list: only newly made elements need this first
    // refresh.
    const bool fresh = m_builder->elements().isEmpty();
    QString badKey;
    if (!m_builder->build(description, compact, &badKey)) {
        qCWarning(lcForms).noquote() << "form description refused at key" << badKey;
        setRefused(true);
        return false;
    }
    setRefused(false);
    if (fresh)
        m_builder->refresh();
    return true;
}

bool DynamicForm::build(const QList<FormItem> &items, bool compact)
{
    QJsonArray list;
    for (const FormItem &item : items)
        list.append(item.toJson());
    return build(QJsonValue(list), compact);
}

void DynamicForm::clear()
{
    m_builder->clear();
    setRefused(false);
}

bool DynamicForm::validate()
{
    return m_builder->validateAll();
}

void DynamicForm::save()
{
    m_builder->saveAll();
}

void DynamicForm::onChanged(const QVariant &argument)
{
    // The owner hears first, so what it changes in the items is picked up by the refresh.
    Q_EMIT changed(argument);
    m_builder->refresh();
}

void DynamicForm::setRefused(bool refused)
{
    if (m_refused == refused)
        return;
    m_refused = refused;
    Q_EMIT refusedChanged();
}

} // namespace zivra::forms
