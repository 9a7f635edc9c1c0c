import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Flow
import Zivra.Ui

// One review row: a rounded tile spanning its columns of four.
Rectangle {
    id: tile

    property var row: ({})
    property real gridWidth: 300
    property bool gold: false

    readonly property bool header: tile.row.type === "Header"
    readonly property int span: Math.max(1, Math.min(4, tile.row.column_span ?? 4))

    width: ReviewLayout.tileWidth(tile.gridWidth, tile.span, 8)
    height: Math.max(tile.header ? 50 : 70, content.implicitHeight + 24)
    radius: 10
    color: tile.header ? (tile.gold ? "#FFFFD700" : KitPalette.primaryContainer) : KitPalette.surfaceVariant

    Item {
        id: content
        anchors.fill: parent
        anchors.margins: 12
        implicitHeight: tile.header ? Math.max(title.implicitHeight, value.implicitHeight)
                                    : title.implicitHeight + value.implicitHeight + 4

        Label {
            id: title
            objectName: "rowTitle"
            width: tile.header ? parent.width / 2 : parent.width - (icon.visible ? 28 : 0)
            // Anchors, not x: they follow the language's direction.
            anchors.left: parent.left
            anchors.verticalCenter: tile.header ? parent.verticalCenter : undefined
            text: tile.row.title ?? ""
            wrapMode: Text.Wrap
            color: tile.header && tile.gold ? "black" : KitPalette.onSurface
        }
        Label {
            id: value
            objectName: "rowValue"
            width: tile.header ? parent.width / 2 : parent.width - (icon.visible ? 28 : 0)
            anchors.left: tile.header ? undefined : parent.left
            anchors.right: tile.header ? parent.right : undefined
            y: tile.header ? 0 : title.implicitHeight + 4
            anchors.verticalCenter: tile.header ? parent.verticalCenter : undefined
            horizontalAlignment: tile.header ? Text.AlignRight : Text.AlignLeft
            text: ReviewLayout.decoded(tile.row.subtitle ?? "")
            wrapMode: Text.Wrap
            font.bold: tile.header
            font.pixelSize: tile.header ? 16 : 12
            color: tile.header && tile.gold ? "black" : KitPalette.onSurface
        }
        Text {
            id: icon
            visible: tile.row.type === "Transaction"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            font.family: "MaterialIcons"
            font.pixelSize: 24
            text: "\ue5c5"
            color: KitPalette.primary
        }
    }
}
