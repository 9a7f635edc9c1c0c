/*
 * Sorts a service's icon text into glyph, image or nothing, and builds the character or address to
 * draw.
 */
#include "service_icon_rule.h"

namespace zivra {

static bool isHexText(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        const bool hex = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                         || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!hex)
            return false;
    }
    return true;
}

// Hexadecimal digits of any length count as a glyph, so iconGlyph can still return empty for such
// a text.
IconKind iconKindOf(const QString &icon)
{
    if (icon.isEmpty())
        return IconKind::None;
    return isHexText(icon) ? IconKind::Glyph : IconKind::Image;
}

QString iconGlyph(const QString &icon)
{
    // Six digits are enough for the highest code point, 10FFFF.
    if (!isHexText(icon) || icon.size() > 6)
        return {};
    bool ok = false;
    const uint code = icon.toUInt(&ok, 16);
    // Surrogates are not characters: "f107" gives U+F107, but "d800" gives an empty text.
    if (!ok || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {};
    const char32_t point = char32_t(code);
    return QString::fromUcs4(&point, 1);
}

QString iconImageAddress(const QString &icon, const QString &entity)
{
    return icon + QLatin1Char('?') + entity;
}

} // namespace zivra
