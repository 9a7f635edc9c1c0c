pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui
import Zivra.Cards

// The icon sheet: every picture of the catalogue as a round tile; a tap
// chooses it and closes the sheet.
Column {
    id: sheet

    required property VirtualWalletController controller

    objectName: "walletIconPicker"
    width: parent ? parent.width : 360
    spacing: 4

    Text {
        width: sheet.width
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("Wallet icon")
        font.family: KitPalette.fontFamily
        font.pixelSize: 18
        font.bold: true
        color: KitPalette.onSurface
    }
    Text {
        width: sheet.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: qsTr("You can choose one of the following icons")
        font.family: KitPalette.fontFamily
        font.pixelSize: 13
        color: KitPalette.onSurfaceVariant
    }
    Flickable {
        objectName: "walletIconList"
        width: sheet.width
        height: 400
        clip: true
        contentHeight: tiles.implicitHeight + 5
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        Flow {
            id: tiles
            y: 5
            // Centred: as many 65-pixel tiles as the row holds.
            width: Math.floor(sheet.width / 65) * 65
            anchors.horizontalCenter: parent.horizontalCenter
            Repeater {
                model: sheet.controller.icons
                delegate: Item {
                    id: tile
                    required property string image
                    required property string glyph
                    required property string tint
                    required property int index
                    objectName: "walletIcon_" + tile.index
                    width: 65
                    height: 65
                    Rectangle {
                        anchors.centerIn: parent
                        width: 55
                        height: 55
                        radius: width / 2
                        color: tile.tint
                        border.width: 2
                        border.color: sheet.controller.pickedImage === tile.image
                                      ? KitPalette.withAlpha(KitPalette.primary, 0.8) : "transparent"
                        Behavior on border.color { ColorAnimation { duration: 250 } }
                        KitIcon { anchors.centerIn: parent; size: 39; glyph: tile.glyph; color: "white" }
                    }
                    TapHandler { onTapped: sheet.controller.pickIcon(tile.image) }
                }
            }
        }
    }
}
