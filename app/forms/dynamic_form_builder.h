// Turns a form description into its elements (once; later builds lay the
// same elements out again) and folds their values into the flat and the
// nested maps of the whole form.
#pragma once

#include "form_element.h"

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace zivra::forms {

// A fresh, unparsed element for a kind name; none for a name without an
// entry (also "image", which no element builds).
class FormElementRegistry
{
public:
    static std::unique_ptr<FormElement> create(const QString &kind);
    static QStringList kinds();
};

class DynamicFormBuilder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by a form")
    Q_PROPERTY(QQmlListProperty<zivra::forms::FormElement> elements READ elementList NOTIFY elementsChanged FINAL)
    Q_PROPERTY(bool compact READ compact NOTIFY elementsChanged FINAL)
public:
    explicit DynamicFormBuilder(QObject *parent = nullptr);
    ~DynamicFormBuilder() override;

    // Parses the description (a JSON text, a list of element objects or
    // one object) when nothing is parsed yet; otherwise only lays the
    // elements out again. False when the description breaks the format:
    // nothing of it is built and badKey names the key.
    bool build(const QJsonValue &description, bool compact = false, QString *badKey = nullptr);
    bool build(const QList<FormItem> &items, bool compact = false, QString *badKey = nullptr);
    // Empties the element list, so that the next build parses afresh.
    Q_INVOKABLE void clear();

    const QList<FormElement *> &elements() const { return m_elements; }
    // The elements as the views read them (not changed from QML).
    QQmlListProperty<FormElement> elementList();
    bool compact() const { return m_compact; }

    // Every element (and every shown nested form) rereads its item.
    void refresh();
    // Checks every element, nested forms too; true when all pass.
    bool validateAll();
    // Takes every field's text into its item.
    void saveAll();

Q_SIGNALS:
    void elementsChanged();
    void changed(const QVariant &argument);
    void validationRequested();

private:
    void buildFromMap(const QJsonValue &object);
    void buildFromList(const QJsonArray &list);
    void layOut();

    QList<FormElement *> m_elements;
    bool m_compact = false;
};

// The flat map (by item ids) and the nested map (by "name" paths) of a builder.
QJsonObject collectFormValues(const DynamicFormBuilder &builder);
QJsonObject collectNestedValues(const DynamicFormBuilder &builder);

} // namespace zivra::forms
