import QtQuick
import Zivra.Ui

// A glyph of the Material icon font, by its code point: glyph: "\ue5cd".
// Icons are never named by ligature, so every icon a source uses can be
// checked against the font.
Text {
    id: icon

    property string glyph
    property real size: 24

    text: icon.glyph
    font.family: "Material Icons"
    font.pixelSize: icon.size
    color: KitPalette.onSurface
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    width: icon.size
    height: icon.size
}
