import QtQuick
import Zivra.Ui

// The message under a gift form's field; takes no room without one.
Text {
    visible: text !== ""
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignLeft
    font.family: KitPalette.fontFamily
    font.pixelSize: 12
    color: KitPalette.error
}
