// The single-choice elements: select, radio, chip, filter, grid and list.
// The item's value holds the id of the chosen option; an option's nested
// form shows while it is the chosen one.
#pragma once

#include "form_element.h"

namespace zivra::forms {

class OptionElement : public zivra::forms::FormElement
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the form builder")
    Q_PROPERTY(QVariantList options READ options NOTIFY itemChanged FINAL)
    // The options as a dropdown's rows: { text: name, value: index }.
    Q_PROPERTY(QVariantList choiceItems READ choiceItems NOTIFY itemChanged FINAL)
    Q_PROPERTY(int chosenIndex READ chosenIndex NOTIFY itemChanged FINAL)
    Q_PROPERTY(bool showsNested READ showsNested NOTIFY itemChanged FINAL)
public:
    QJsonObject valueMap() const override;
    QJsonObject submitMap() const override;
    void refresh() override;

    QVariantList options() const;
    QVariantList choiceItems() const;
    // The first option whose id equals the value's text; -1 for none.
    int chosenIndex() const;
    const FormOption *chosen() const;
    bool showsNested() const;

    // The user picks an option.
    Q_INVOKABLE virtual void choose(int index);

protected:
    explicit OptionElement(QObject *parent = nullptr) : FormElement(true, parent) {}
    // chip, filter and list send the action codes with their maps.
    virtual bool sendsActionCodes() const { return false; }
    // Whether the submit entries are merged (true) or replaced; chip,
    // filter, grid and list also submit an unset value, as null.
    virtual bool mergesEntries() const { return true; }
    virtual bool submitsUnset() const { return false; }
    virtual bool compactNested() const { return false; }
    void writeChoice(int index);
};

class SelectElement : public zivra::forms::OptionElement
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the form builder")
public:
    explicit SelectElement(QObject *parent = nullptr) : OptionElement(parent) {}
    QString kind() const override { return QStringLiteral("select"); }
    // The message the dropdown shows for an option (-1: none chosen).
    Q_INVOKABLE QString checkChoice(int index) const;

protected:
    std::optional<QString> validationError() const override;
};

class RadioElement : public zivra::forms::OptionElement
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the form builder")
    Q_PROPERTY(bool horizontal READ horizontal NOTIFY itemChanged FINAL)
public:
    explicit RadioElement(QObject *parent = nullptr) : OptionElement(parent) {}
    QString kind() const override { return QStringLiteral("radio"); }
    bool horizontal() const { return m_item.layout == OptionLayout::Horizontal; }
    void choose(int index) override;

protected:
    bool mergesEntries() const override { return false; }
};

class ChipElement : public zivra::forms::OptionElement
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the form builder")
public:
    explicit ChipElement(QObject *parent = nullptr) : OptionElement(parent) {}
    QString kind() const override { return QStringLiteral("chip"); }
    void choose(int index) override;

protected:
    bool sendsActionCodes() const override { return true; }
    bool submitsUnset() const override { return true; }
};

class FilterElement : public zivra::forms::OptionElement
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the form builder")
public:
    explicit FilterElement(QObject *parent = nullptr) : OptionElement(parent) {}
    QString kind() const override { return QStringLiteral("filter"); }
    void choose(int index) override;

protected:
    bool sendsActionCodes() const override { return true; }
    bool submitsUnset() const override { return true; }
};

class GridElement : public zivra::forms::OptionElement
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the form builder")
    Q_PROPERTY(int baseColumns READ baseColumns NOTIFY itemChanged FINAL)
public:
    explicit GridElement(QObject *parent = nullptr) : OptionElement(parent) {}
    QString kind() const override { return QStringLiteral("grid"); }
    void refresh() override { FormElement::refresh(); }
    // The attributes' "maxLength", or 0 when unset.
    int baseColumns() const;
    void choose(int index) override;

protected:
    bool submitsUnset() const override { return true; }
};

class ListElement : public zivra::forms::OptionElement
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the form builder")
public:
    explicit ListElement(QObject *parent = nullptr) : OptionElement(parent) {}
    QString kind() const override { return QStringLiteral("list"); }
    void choose(int index) override;

protected:
    bool sendsActionCodes() const override { return true; }
    bool submitsUnset() const override { return true; }
    bool compactNested() const override { return true; }
};

} // namespace zivra::forms
