pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Ui

// A service's message, centred, in a custom alert.
Item {
    id: view

    property string message

    implicitWidth: 280
    implicitHeight: label.implicitHeight + 24

    Text {
        id: label
        objectName: "goldServiceMessage"
        anchors.centerIn: parent
        width: parent.width - 16
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        text: view.message
        font.family: KitPalette.fontFamily
        font.pixelSize: 15
        color: KitPalette.onSurface
    }
}
