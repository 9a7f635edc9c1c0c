#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace zivra {

// A text field's value as an input formatter sees it.
struct EditingValue {
    QString text;
    int selectionBase = 0;
    int selectionExtent = 0;
    bool operator==(const EditingValue &) const = default;
};

// Arabic-Indic digits (U+0660..U+0669) become the ASCII digits of the same
// value; everything else is left as it is.
QString latinDigits(const QString &text);
EditingValue arabicDigitsFormatter(const EditingValue &oldValue, const EditingValue &newValue);

// The characters in groups of four, two spaces between groups.
QString formatCardNumberSpaced(const QString &text);
// Regroups a card number as it is typed and puts the caret after the
// characters typed so far. Never logs the number.
EditingValue cardNumberFormatter(const EditingValue &oldValue, const EditingValue &newValue);

// The formatters for QML text fields.
class DigitFormatters : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE QString latinDigits(const QString &text) const;
    // {text, cursorPosition}
    Q_INVOKABLE QVariantMap formatCardNumber(const QString &text, int cursorPosition) const;
    // The card number in groups of four, as formatCardNumber shapes it.
    Q_INVOKABLE QString spacedCardNumber(const QString &text) const;
};

} // namespace zivra
