import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui

// One service of a service list: its picture and name; a tap opens it.
ItemDelegate {
    id: tile

    required property int serviceId
    required property string name
    property url picture
    signal opened(int serviceId)

    padding: 0
    onClicked: tile.opened(tile.serviceId)

    // No ids inside: the content item is a deferred property.
    contentItem: Column {
        spacing: 8
        Image {
            x: 12
            width: parent.width - 24
            height: Math.max(0, tile.height - parent.children[1].height - 8)
            source: tile.picture
            fillMode: Image.PreserveAspectFit
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: tile.name
            font.family: KitPalette.fontFamily
            font.pixelSize: 12
            font.bold: true
            color: KitPalette.onSurface
        }
    }
}
