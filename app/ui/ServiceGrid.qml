pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Ui

// A home section's services as a grid of round shortcuts: three columns in
// a narrow window, more as it widens, so a shortcut stays about as large as
// on a phone. Each item: { title, icon, ribbonColor, ribbonTextColor }.
Item {
    id: grid

    property var items: []
    // Handed to each tile (see ServiceShortcutTile.iconView).
    property Component iconView: null
    // The tiles' titles (see ServiceShortcutTile.titleColor).
    property color titleColor: KitPalette.onSurface
    signal serviceOpened(int index)

    readonly property int columns: Math.max(3, Math.floor((grid.width - 16) / 120))
    readonly property real cellWidth: (grid.width - 32 - (grid.columns - 1) * 16) / grid.columns
    readonly property real cellHeight: grid.cellWidth * 7 / 6
    readonly property int rows: Math.ceil((grid.items ?? []).length / grid.columns)

    visible: (grid.items ?? []).length > 0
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
            model: grid.items
            delegate: ServiceShortcutTile {
                required property var modelData
                required property int index
                width: grid.cellWidth
                height: grid.cellHeight
                title: modelData.title ?? ""
                icon: grid.iconView === null ? (modelData.icon ?? "") : ""
                iconText: modelData.icon ?? ""
                iconView: grid.iconView
                titleColor: grid.titleColor
                ribbonColor: modelData.ribbonColor ?? "transparent"
                ribbonTextColor: modelData.ribbonTextColor ?? "white"
                onOpened: grid.serviceOpened(index)
            }
        }
    }
}
