import QtQuick
import Zivra.Core
import Zivra.Ui

// One choice of an image picker: a round tile with a ring while selected.
Item {
    id: tile

    property url imageSource
    property bool selected
    property real margin: 4

    signal tapped()

    implicitWidth: 55 + 2 * margin
    implicitHeight: 55 + 2 * margin

    RoundedTapArea {
        anchors.centerIn: parent
        width: 55
        height: 55
        cornerRadius: 27.5
        color: "transparent"
        onTapped: tile.tapped()

        Image {
            anchors.fill: parent
            anchors.margins: 4
            source: tile.imageSource
            fillMode: Image.PreserveAspectFit
        }
    }
    Rectangle {
        anchors.centerIn: parent
        width: 55
        height: 55
        radius: 27.5
        color: "transparent"
        border.width: 2
        border.color: Qt.rgba(KitPalette.primary.r, KitPalette.primary.g, KitPalette.primary.b, 0.8)
        opacity: tile.selected ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 250 } }
    }
}
