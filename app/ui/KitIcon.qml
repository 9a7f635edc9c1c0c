import QtQuick
import Zivra.Ui

// A glyph of the Material icon font, by its code point: glyph: "\ue5cd".
// Icons are never named by ligature, so every icon a source uses can be
// checked against the font.
Text {
    id: icon

    property string glyph
    property real size: 24
    // Flipped about its own middle (a back arrow in right-to-left text).
    // As a button's content the icon is as wide as the button's room, not
    // its size, so a fixed origin would move the glyph.
    property bool mirrored: false

    text: icon.glyph
    font.family: "Material Icons"
    font.pixelSize: icon.size
    color: KitPalette.onSurface
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    width: icon.size
    height: icon.size
    transform: Scale { origin.x: icon.width / 2; xScale: icon.mirrored ? -1 : 1 }
}
