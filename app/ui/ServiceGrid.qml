pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Ui

// A home section's services as a grid of round shortcuts: three columns in
// a narrow window, more as it widens, so a shortcut stays about as large as
// on a phone. Each item: { title, icon, ribbonColor, ribbonTextColor }, as a
// list of such values or as a list model with those roles.
Item {
    id: grid

    property var items: []
    // Handed to each tile (see ServiceShortcutTile.iconView).
    property Component iconView: null
    // The tiles' titles (see ServiceShortcutTile.titleColor).
    property color titleColor: KitPalette.onSurface
    // `entry`: the opened item's values.
    signal serviceOpened(int index, var entry)

    readonly property int columns: Math.max(3, Math.floor((grid.width - 16) / 120))
    readonly property real cellWidth: (grid.width - 32 - (grid.columns - 1) * 16) / grid.columns
    readonly property real cellHeight: grid.cellWidth * 7 / 6
    readonly property int rows: Math.ceil(tiles.count / grid.columns)

    visible: tiles.count > 0
    implicitHeight: grid.visible ? 24 + grid.rows * grid.cellHeight + Math.max(grid.rows - 1, 0) * 10 : 0
    implicitWidth: 360

    Grid {
        // Anchored, so that the grid starts on the reading side.
        anchors.left: parent.left
        anchors.leftMargin: 16
        y: 12
        columns: grid.columns
        rowSpacing: 10
        columnSpacing: 16

        Repeater {
            id: tiles
            model: grid.items
            delegate: ServiceShortcutTile {
                id: tile
                // A list's value, or a model row's roles.
                required property var model
                required property int index
                readonly property var entry: model.modelData !== undefined ? model.modelData : model
                width: grid.cellWidth
                height: grid.cellHeight
                title: tile.entry.title ?? ""
                icon: grid.iconView === null ? (tile.entry.icon ?? "") : ""
                iconText: tile.entry.icon ?? ""
                iconView: grid.iconView
                titleColor: grid.titleColor
                ribbonColor: tile.entry.ribbonColor ?? "transparent"
                ribbonTextColor: tile.entry.ribbonTextColor ?? "white"
                onOpened: grid.serviceOpened(tile.index, tile.entry)
            }
        }
    }
}
