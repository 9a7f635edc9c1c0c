// How a service's icon text is drawn: a hexadecimal code point of the icon
// font, or an image address that carries the current banking unit.
#pragma once

#include <QString>

namespace zivra {

enum class IconKind { None, Glyph, Image };

IconKind iconKindOf(const QString &icon);
// The glyph of a code-point text ("f107"); empty when it is not one.
QString iconGlyph(const QString &icon);
// The image address: the text, "?" and the entity.
QString iconImageAddress(const QString &icon, const QString &entity);

} // namespace zivra
