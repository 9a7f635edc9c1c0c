// The icon font's own name for a glyph: the font draws "calendar_today"
// typed in it as one glyph (a ligature), so a test can tell by name which
// icon a code point shows.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QString>
#include <QTextLayout>

namespace icon_names {

inline QFont iconFont()
{
    QFont font(QStringLiteral("Material Icons"));
    font.setPixelSize(24);
    return font;
}

// The one glyph the font draws for a text, or 0 when it draws none or more.
inline quint32 glyphOf(const QString &text)
{
    QTextLayout layout(text, iconFont());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs.first().glyphIndexes().size() != 1)
        return 0;
    return runs.first().glyphIndexes().first();
}

// Whether the icon text (one code point) draws the glyph the font names so.
inline bool drawsNamed(const QString &icon, const QString &name)
{
    const quint32 named = glyphOf(name);
    return named != 0 && glyphOf(icon) == named;
}

} // namespace icon_names
