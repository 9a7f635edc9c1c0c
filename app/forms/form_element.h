// One element of a server-described form: its record, what it shows, how it
// validates its entry and what it contributes to the flat and the nested
// value maps. One subclass per kind; the views bind to these properties.
#pragma once

#include "form_records.h"

#include <QJsonObject>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace zivra::forms {

class DynamicFormBuilder;

// The process-wide translation of the messages elements show; the most
// recent form sets it. Unknown texts come back unchanged.
QString formTranslate(const QString &text);
void setFormTranslate(std::function<QString(const QString &)> translate);

// The nested map of one key path: a, b, c and v give a -> b -> c -> v.
QJsonObject nestedPathMap(const QStringList &keys, const QJsonValue &value);
// Maps under the same key merge; an incoming null leaves a map as it is; any
// other value (a plain value too) replaces what was there.
void deepMergeMaps(QJsonObject &target, const QJsonObject &incoming);
// Entries keyed by "name" texts (";" between paths, ":" between keys) into
// one map, merged deeply or with a later top key replacing an earlier one.
QJsonObject nestedEntries(const QList<QPair<QString, QJsonValue>> &entries, bool merge);
// "yyyy-MM-dd" (with " HH:mm:ss" when the text has ":") as "ddMMyyyy"; none when unreadable.
std::optional<QString> submittedDate(const QString &text);
// The first failing validation's translated message, or none. Only the
// card number honours "start"; the others search the whole text.
std::optional<QString> failingMessage(const QString &text, const std::optional<QList<FormValidation>> &rules,
                                      bool honourStart = false);
// Keeps only the parts of the text that the allowed-character patterns match, in list order.
QString applyAllowedCharacters(const QString &text, const std::optional<QStringList> &patterns);

class FormElement : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the form builder")
    Q_PROPERTY(QString kind READ kind CONSTANT FINAL)
    Q_PROPERTY(QString itemId READ itemId NOTIFY itemChanged FINAL)
    Q_PROPERTY(QString label READ label NOTIFY itemChanged FINAL)
    Q_PROPERTY(QString hint READ hint NOTIFY itemChanged FINAL)
    Q_PROPERTY(QString helperText READ helperText NOTIFY itemChanged FINAL)
    Q_PROPERTY(bool enabled READ enabled NOTIFY itemChanged FINAL)
    Q_PROPERTY(QString keyboard READ keyboard NOTIFY itemChanged FINAL)
    Q_PROPERTY(QString text READ text NOTIFY itemChanged FINAL)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged FINAL)
    Q_PROPERTY(bool gapBefore READ gapBefore NOTIFY itemChanged FINAL)
    Q_PROPERTY(zivra::forms::DynamicFormBuilder *childBuilder READ childBuilder CONSTANT FINAL)
public:
    ~FormElement() override;

    virtual QString kind() const = 0;
    // Reads the element object; false (badKey set) when it breaks the format.
    virtual bool parse(const QJsonObject &obj, QString *badKey);
    virtual QJsonObject valueMap() const { return {}; }
    virtual QJsonObject submitMap() const { return {}; }
    // Shows the failing validation's message; true when the entry passes.
    Q_INVOKABLE bool validate();
    // Takes the field's text into the item, as saving the form does.
    virtual void save() {}
    // Rereads the item after a change anywhere in the form.
    virtual void refresh();

    FormItem &item() { return m_item; }
    const FormItem &item() const { return m_item; }
    DynamicFormBuilder *childBuilder() const { return m_child; }

    QString itemId() const { return m_item.idKey(); }
    QString label() const { return m_item.label.value_or(QString()); }
    QString hint() const { return m_item.hint.value_or(QString()); }
    QString helperText() const;
    bool enabled() const { return m_item.enabled; }
    QString keyboard() const { return m_item.keyboard ? keyboardKindName(*m_item.keyboard) : QString(); }
    virtual QString text() const { return m_text; }
    QString error() const { return m_error; }
    bool gapBefore() const { return m_gapBefore; }
    void setGapBefore(bool gap);
    int optionCount() const { return m_item.options ? int(m_item.options->size()) : 0; }

    // Every element with a field keeps its text here; an edit clears the
    // message shown for the earlier text.
    Q_INVOKABLE virtual void setText(const QString &text);

Q_SIGNALS:
    void itemChanged();
    void errorChanged();
    // The form's listener: what the user changed (text, option, item or address).
    void changed(const QVariant &argument);
    // The element asks for the whole form to be validated at once.
    void validationRequested();

protected:
    explicit FormElement(bool withChildBuilder = false, QObject *parent = nullptr);
    // The check of this element's entry: the message to show, or none.
    virtual std::optional<QString> validationError() const { return std::nullopt; }
    void setError(const QString &error);

    FormItem m_item;
    QString m_text;
    QString m_error;
    bool m_gapBefore = true;
    DynamicFormBuilder *m_child = nullptr;
};

// An option as the views show it.
QVariantMap optionView(const FormOption &option, int index);
// Option views as a dropdown's rows: { text: name, value: index }.
QVariantList choiceItemsOf(const QVariantList &optionViews);

} // namespace zivra::forms
