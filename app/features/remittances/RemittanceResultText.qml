import QtQuick
import Zivra.Ui

// The server's lines under a success message, centred; its `text` comes
// with the dialog's content properties.
Text {
    objectName: "remittanceResultText"
    width: parent ? parent.width : implicitWidth
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignHCenter
    font.family: KitPalette.fontFamily
    color: KitPalette.onSurface
}
