import QtQuick
import Zivra.Ui

// A field's message under it; nothing while the field is valid.
Text {
    width: parent ? parent.width : implicitWidth
    visible: text !== ""
    wrapMode: Text.Wrap
    color: KitPalette.error
    font.family: KitPalette.fontFamily
    font.pixelSize: 12
}
