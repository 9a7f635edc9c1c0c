import QtQuick
import QtQuick.Controls.Material

// The partner platform's green button: its mark in a white box and a label.
AbstractButton {
    id: button

    property string label: "Sign in by Tesa"
    property bool pill: false
    property int logoSize: 42
    property bool boldLabel: false

    implicitWidth: implicitContentWidth + 24
    implicitHeight: Math.max(implicitContentHeight + 8, 48)

    background: Rectangle {
        radius: button.pill ? height / 2 : 8
        color: Qt.rgba(129 / 255, 187 / 255, 48 / 255, button.enabled ? 1 : 0.5)
    }
    // No ids inside: the content item is a deferred property.
    contentItem: Item {
        implicitWidth: children[0].implicitWidth
        implicitHeight: children[0].implicitHeight
        Row {
            anchors.centerIn: parent
            spacing: 16
            Rectangle {
                width: button.logoSize
                height: button.logoSize
                radius: button.pill ? width / 2 : 0
                color: "white"
                Text {
                    anchors.centerIn: parent
                    text: "T"
                    font.pixelSize: button.logoSize / 2
                    font.bold: true
                    color: Qt.rgba(129 / 255, 187 / 255, 48 / 255, 1)
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.label
                font.pixelSize: 18
                font.bold: button.boldLabel
                color: "white"
            }
        }
    }
}
