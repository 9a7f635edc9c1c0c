// A screen's server-described form, owned by its controller: the builder,
// the translation of its messages, and the values it gives on submission.
// Any change in the form rebuilds it after the owner has heard of it.
#pragma once

#include "dynamic_form_builder.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace zivra::forms {

class DynamicForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by a controller")
    Q_PROPERTY(zivra::forms::DynamicFormBuilder *builder READ builder CONSTANT FINAL)
    Q_PROPERTY(bool refused READ refused NOTIFY refusedChanged FINAL)
public:
    // Makes the translation the one every form's messages pass through.
    explicit DynamicForm(std::function<QString(const QString &)> translate, QObject *parent = nullptr);

    DynamicFormBuilder *builder() const { return m_builder; }
    // True while the last description broke the format (the view shows the error state).
    bool refused() const { return m_refused; }

    // Builds the description once (a JSON text, a list of element objects
    // or one object); later calls lay the same form out again. A refused
    // description logs the offending key and leaves the form empty.
    Q_INVOKABLE bool build(const QJsonValue &description, bool compact = false);
    bool build(const QList<FormItem> &items, bool compact = false);
    // Forgets the form, so that the next build reads its description afresh.
    Q_INVOKABLE void clear();

    // Checks every field; the failing ones show their message.
    Q_INVOKABLE bool validate();
    // Takes every field's text into its item.
    Q_INVOKABLE void save();
    QJsonObject values() const { return collectFormValues(*m_builder); }
    QJsonObject submitValues() const { return collectNestedValues(*m_builder); }

Q_SIGNALS:
    void refusedChanged();
    // The listener: what the user changed, after which the form rebuilds.
    void changed(const QVariant &argument);

private:
    void setRefused(bool refused);
    void onChanged(const QVariant &argument);

    DynamicFormBuilder *m_builder;
    bool m_refused = false;
};

} // namespace zivra::forms
