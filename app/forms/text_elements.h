// The elements the user types into or ticks, and the two with nothing to
// edit: input, amount, phone, checkbox, hidden and header.
#pragma once

#include "form_element.h"

namespace zivra::forms {

class InputElement : public zivra::forms::FormElement
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the form builder")
    Q_PROPERTY(bool multiline READ multiline NOTIFY itemChanged FINAL)
public:
    explicit InputElement(QObject *parent = nullptr) : FormElement(false, parent) {}
    QString kind() const override { return QStringLiteral("input"); }
    bool parse(const QJsonObject &obj, QString *badKey) override;
    QJsonObject valueMap() const override;
    QJsonObject submitMap() const override;
    void save() override;
    bool multiline() const { return m_item.keyboard == KeyboardKind::Multiline; }
    // The edited text with the allowed-character filters applied.
    Q_INVOKABLE QString filtered(const QString &text) const;

protected:
    std::optional<QString> validationError() const override;
};

class AmountElement : public zivra::forms::FormElement
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the form builder")
    Q_PROPERTY(QString currency READ currency NOTIFY itemChanged FINAL)
    Q_PROPERTY(QVariantList options READ options NOTIFY itemChanged FINAL)
    // The options as a dropdown's rows: { text: name, value: index }.
    Q_PROPERTY(QVariantList choiceItems READ choiceItems NOTIFY itemChanged FINAL)
    Q_PROPERTY(int chosenIndex READ chosenIndex NOTIFY itemChanged FINAL)
    Q_PROPERTY(QString feeLabel READ feeLabel NOTIFY itemChanged FINAL)
    Q_PROPERTY(bool showsSummary READ showsSummary NOTIFY itemChanged FINAL)
    Q_PROPERTY(QString feeText READ feeText NOTIFY itemChanged FINAL)
    Q_PROPERTY(QString totalText READ totalText NOTIFY itemChanged FINAL)
public:
    explicit AmountElement(QObject *parent = nullptr) : FormElement(false, parent) {}
    QString kind() const override { return QStringLiteral("amount"); }
    bool parse(const QJsonObject &obj, QString *badKey) override;
    QJsonObject valueMap() const override;
    QJsonObject submitMap() const override;
    void save() override;

    QString currency() const;
    QVariantList options() const;
    QVariantList choiceItems() const { return choiceItemsOf(options()); }
    int chosenIndex() const;
    QString feeLabel() const;
    bool showsSummary() const;
    double amount() const;
    double fee() const;
    // The total shown: the larger of fee and amount for the option "2", else their sum.
    double total() const;
    QString feeText() const;
    QString totalText() const;

    Q_INVOKABLE QString filtered(const QString &text) const;
    // Every change of the text: into the item, then the listener.
    Q_INVOKABLE void edit(const QString &text);
    Q_INVOKABLE void chooseOption(int index);

protected:
    std::optional<QString> validationError() const override;

private:
    const FormOption *chosen() const;
    bool hasFee() const;
    QJsonObject entries(bool submit) const;
};

class PhoneElement : public zivra::forms::FormElement
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the form builder")
    Q_PROPERTY(int maxLength READ maxLength NOTIFY itemChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY itemChanged FINAL)
    Q_PROPERTY(QVariant result READ result WRITE setResult NOTIFY itemChanged FINAL)
public:
    explicit PhoneElement(QObject *parent = nullptr) : FormElement(false, parent) {}
    QString kind() const override { return QStringLiteral("phone"); }
    bool parse(const QJsonObject &obj, QString *badKey) override;
    QJsonObject valueMap() const override;
    QJsonObject submitMap() const override;
    void save() override;

    int maxLength() const;   // -1: unlimited
    bool busy() const;
    // What the listener's owner shows under the field once a number is
    // looked up; never given in the description.
    QVariant result() const { return m_result; }
    void setResult(const QVariant &result);
    void setBusy(bool busy);

    Q_INVOKABLE QString filtered(const QString &text) const;
    Q_INVOKABLE void edit(const QString &text);

protected:
    std::optional<QString> validationError() const override;

private:
    QVariant m_result;
};

class CheckboxElement : public zivra::forms::FormElement
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the form builder")
    Q_PROPERTY(QVariantList options READ options NOTIFY itemChanged FINAL)
public:
    explicit CheckboxElement(QObject *parent = nullptr) : FormElement(false, parent) {}
    QString kind() const override { return QStringLiteral("checkbox"); }
    QJsonObject valueMap() const override;
    QJsonObject submitMap() const override;
    QVariantList options() const;
    Q_INVOKABLE void toggle(int index);

private:
    bool ticked(const QString &id) const;
};

class HiddenElement : public zivra::forms::FormElement
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the form builder")
public:
    explicit HiddenElement(QObject *parent = nullptr) : FormElement(false, parent) {}
    QString kind() const override { return QStringLiteral("hidden"); }
    QJsonObject valueMap() const override;
    QJsonObject submitMap() const override;
};

class HeaderElement : public zivra::forms::FormElement
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the form builder")
    Q_PROPERTY(QString title READ title NOTIFY itemChanged FINAL)
    Q_PROPERTY(QString backgroundColor READ backgroundColor NOTIFY itemChanged FINAL)
    Q_PROPERTY(QString foregroundColor READ foregroundColor NOTIFY itemChanged FINAL)
public:
    explicit HeaderElement(QObject *parent = nullptr) : FormElement(false, parent) {}
    QString kind() const override { return QStringLiteral("header"); }
    bool parse(const QJsonObject &obj, QString *badKey) override;
    const FormHeader &header() const { return m_header; }
    QString title() const { return m_header.name; }
    // "#aarrggbb", or empty for the theme's colour.
    QString backgroundColor() const;
    QString foregroundColor() const;

private:
    FormHeader m_header;
};

// A value's text read as a decimal number; 0 when absent or unreadable.
double decimalOf(const std::optional<QJsonValue> &value);
// A number as plain text: no grouping, no trailing zeros.
QString plainNumber(double value);

} // namespace zivra::forms
