import QtQuick
import Zivra.Ui

// A glyph of the Material icon font, by its ligature name.
Text {
    id: icon

    property string name
    property real size: 24

    text: icon.name
    font.family: "Material Icons"
    font.pixelSize: icon.size
    color: KitPalette.onSurface
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    width: icon.size
    height: icon.size
}
