import QtQuick
import Zivra.Ui
import QtQuick.Controls.Material
import QtQuick.Window
import Zivra.State
import Zivra.Core

// A floating bar at the bottom that stays until it is dismissed.
Rectangle {
    id: bar

    required property OverlayEntry entry
    property string title
    property string message
    property string actionText

    objectName: "messageBar"
    // From the window: its holder takes the size of what it holds, so the
    // bar cannot ask its parent (it came out without a width).
    width: Math.max(0, Math.min(560, (Window.width > 0 ? Window.width : 600) - 32))
    height: content.implicitHeight + 24
    radius: 8
    color: "#323232"

    Row {
        id: content
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 32
        spacing: 12
        Column {
            width: parent.width - action.width - close.width - 24
            Label { objectName: "messageBarTitle"; color: "white"; font.bold: true; text: bar.title }
            Label { width: parent.width; wrapMode: Text.Wrap; color: "white"; text: bar.message }
        }
        KitButton {
            id: action
            objectName: "messageBarAction"
            visible: bar.actionText !== ""
            width: visible ? implicitWidth : 0
            flat: true
            Material.foreground: "#FDD835"
            text: bar.actionText
            onClicked: bar.entry.close("action")
        }
        ToolButton {
            id: close
            font.family: "MaterialIcons"
            text: "\ue5cd"
            Material.foreground: "white"
            onClicked: bar.entry.close()
        }
    }
}
