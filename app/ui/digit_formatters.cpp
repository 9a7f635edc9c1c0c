/*
 * Turns Arabic-Indic digits into ASCII ones and regroups card numbers while they are typed. The
 * free functions hold the logic and no state; the DigitFormatters methods pass QML's calls on to
 * them. A card number first loses its spaces and is then cut into fours, so formatting it again
 * changes nothing.
 */
#include "digit_formatters.h"

#include <algorithm>

namespace zivra {

QString latinDigits(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        const char16_t u = c.unicode();
        // The offset from U+0660 is the digit's value: U+0665 gives '0' + 5, which is '5'.
        if (u >= 0x0660 && u <= 0x0669)
            c = QChar(u'0' + (u - 0x0660));
    }
    return result;
}

EditingValue arabicDigitsFormatter(const EditingValue &, const EditingValue &newValue)
{
    // Digits are swapped one for one, so the copied selection still fits.
    EditingValue value = newValue;
    value.text = latinDigits(newValue.text);
    return value;
}

QString formatCardNumberSpaced(const QString &text)
{
    QString result;
    for (int i = 0; i < text.size(); ++i) {
        // The gap goes before a group, so "1234" gets none and "12345" becomes "1234  5".
        if (i > 0 && i % 4 == 0)
            result += QStringLiteral("  ");
        result += text.at(i);
    }
    return result;
}

namespace {
QString withoutSpaces(const QString &text)
{
    QString plain;
    for (const QChar c : text)
        if (!c.isSpace())
            plain += c;
    return plain;
}
} // namespace

EditingValue cardNumberFormatter(const EditingValue &, const EditingValue &newValue)
{
    if (newValue.selectionBase == 0)
        return newValue;
    // Earlier groups' spaces come back in the text: regroup the characters only.
    const int extent = std::clamp(newValue.selectionExtent, 0, int(newValue.text.size()));
    EditingValue value;
    value.text = formatCardNumberSpaced(withoutSpaces(newValue.text));
    // The caret is the formatted length of the text before it: after "12345" it moves from 5 to 7.
    value.selectionBase = value.selectionExtent =
        int(formatCardNumberSpaced(withoutSpaces(newValue.text.left(extent))).size());
    return value;
}

QString DigitFormatters::latinDigits(const QString &text) const
{
    return zivra::latinDigits(text);
}

QString DigitFormatters::spacedCardNumber(const QString &text) const
{
    return formatCardNumberSpaced(withoutSpaces(text));
}

QVariantMap DigitFormatters::formatCardNumber(const QString &text, int cursorPosition) const
{
    const EditingValue formatted = cardNumberFormatter({}, {text, cursorPosition, cursorPosition});
    return {{QStringLiteral("text"), formatted.text}, {QStringLiteral("cursorPosition"), formatted.selectionExtent}};
}

} // namespace zivra
