import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui
import Zivra.Home

// A wide banner tile: the service's picture or icon, its title box and an
// arrow; the banner's badge at the start corner.
Item {
    id: tile

    required property serviceEntry item
    signal opened(int handle)

    implicitHeight: width / 4
    height: implicitHeight

    CornerBadge {
        anchors.fill: parent
        corner: "topStart"
        message: tile.item.bannerTitle
        ribbonColor: tile.item.bannerBackground || "#1F000000"
        textColor: tile.item.bannerForeground || "white"

        Rectangle {
            anchors.fill: parent
            radius: 16
            clip: true
            color: KitPalette.primaryContainer
            ServiceIcon {
                anchors.right: parent.right
                anchors.rightMargin: 56
                anchors.verticalCenter: parent.verticalCenter
                iconText: tile.item.icon
                glyphColor: KitPalette.primary
                glyphSize: 40
                imageSize: parent.height
            }
            Rectangle {
                visible: !tile.item.imageWithTitle
                // Anchors (not x) so that the box starts on the reading side.
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                radius: 12
                color: tile.item.imageBackground || "transparent"
                width: texts.implicitWidth + 32
                height: texts.implicitHeight + 8
                Column {
                    id: texts
                    anchors.centerIn: parent
                    Label {
                        text: tile.item.title
                        font.bold: true
                        color: tile.item.imageForeground || KitPalette.onSurface
                    }
                    Label {
                        visible: text !== ""
                        text: tile.item.description
                        font.pixelSize: 11
                        color: tile.item.imageForeground || KitPalette.onSurface
                    }
                }
            }
            Rectangle {
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 30
                height: 30
                radius: 15
                color: "#80FFFFFF"
                Label {
                    id: arrow
                    anchors.centerIn: parent
                    font.family: "MaterialIcons"
                    font.pixelSize: 16
                    text: "\ue5c8"
                    // The arrow points toward the end side in either direction.
                    transform: Scale { origin.x: arrow.width / 2; xScale: tile.LayoutMirroring.enabled ? -1 : 1 }
                }
            }
        }
    }
    MouseArea {
        objectName: "tile_" + (tile.item.tag || tile.item.serviceId)
        anchors.fill: parent
        onClicked: tile.opened(tile.item.handle)
    }
}
