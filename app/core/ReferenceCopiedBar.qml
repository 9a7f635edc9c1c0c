import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core

// A floating snack bar at the bottom with one translated line.
Rectangle {
    id: bar

    required property OverlayEntry entry
    property string text

    objectName: "snackBar"
    implicitWidth: Math.min(560, label.implicitWidth + 32)
    implicitHeight: label.implicitHeight + 28
    radius: 8
    color: "#323232"

    Label {
        id: label
        anchors.centerIn: parent
        width: bar.width - 32
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: "white"
        text: qsTr(bar.text)
    }

    MouseArea {
        anchors.fill: parent
        onClicked: bar.entry.close()
    }
}
