pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui
import Zivra.Forms

// Picture tiles, one per option; a tap tells the form the option's address.
GridView {
    id: grid

    required property GridElement element

    // A tile's picture over its caption.
    component TileContent: Column {
        id: content
        property string image
        property string name
        spacing: 4
        Rectangle {
            width: content.width
            height: content.height - caption.height - 4
            radius: 8
            color: picture.status === Image.Ready || content.image === "" ? "transparent" : KitPalette.surfaceContainerHigh
            RemoteImage {
                id: picture
                anchors.fill: parent
                path: content.image
            }
            // A picture that could not be had leaves its box with a mark.
            KitIcon {
                objectName: "picturePlaceholder"
                anchors.centerIn: parent
                visible: picture.failed
                glyph: "\ue3ad"
                size: 32
                color: KitPalette.withAlpha(KitPalette.onSurface, 0.38)
            }
        }
        Label {
            id: caption
            width: content.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            font.pixelSize: 12
            font.bold: true
            text: content.name
        }
    }

    readonly property int columns: FormLayout.gridColumns(grid.width, grid.element.baseColumns)
    height: contentHeight
    interactive: false
    cellWidth: width / columns
    cellHeight: (cellWidth - 16) / 0.7 + 16
    model: grid.element.options
    // The grid is as tall as its tiles and the page scrolls it: a bar shows
    // only if it ever has more than it holds.
    ScrollBar.vertical: ScrollBar { policy: grid.contentHeight > grid.height + 1 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }
    delegate: Item {
        id: cell
        required property var modelData
        width: grid.cellWidth
        height: grid.cellHeight
        ItemDelegate {
            objectName: "formTile_" + grid.element.itemId + "_" + cell.modelData.index
            anchors.fill: parent
            anchors.rightMargin: 16
            anchors.bottomMargin: 16
            padding: 4
            onClicked: grid.element.choose(cell.modelData.index)
            contentItem: TileContent {
                image: cell.modelData.image
                name: cell.modelData.name
            }
        }
    }
}
