pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zivra.Ui

// The invitation to open a gold account of a karat not held yet.
Item {
    id: prompt

    required property string text
    required property string link
    signal tapped()

    implicitHeight: box.implicitHeight

    Rectangle {
        id: box
        x: 16
        width: parent.width - 32
        implicitHeight: row.implicitHeight + 16
        radius: 12
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(1, 0.84, 0, 0.25) }
            GradientStop { position: 1; color: Qt.rgba(1, 0.84, 0, 0.1) }
        }
        RowLayout {
            id: row
            x: 16
            y: 8
            width: parent.width - 32
            spacing: 16
            Text {
                text: "\ue88e"
                font.family: "Material Icons"
                font.pixelSize: 22
                color: KitPalette.withAlpha(KitPalette.onSurface, 0.8)
            }
            Column {
                Layout.fillWidth: true
                Text {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: prompt.text
                    font.family: KitPalette.fontFamily
                    font.pixelSize: 13
                    color: KitPalette.onSurface
                }
                Text {
                    objectName: "goldOpenPromptLink"
                    text: prompt.link
                    font.family: KitPalette.fontFamily
                    font.pixelSize: 13
                    color: "#B8860B"
                }
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: prompt.tapped()
        }
    }
}
