pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui
import Zivra.Forms

// A framed grid of option chips (at most 200 high, scrolling inside), then
// the chosen option's nested form.
Column {
    id: view

    required property ChipElement element

    spacing: 8

    Rectangle {
        width: parent.width
        height: Math.min(200, grid.contentHeight + 16)
        radius: 10
        color: "transparent"
        border.width: 1
        border.color: KitPalette.divider
        GridView {
            id: grid
            anchors.fill: parent
            anchors.margins: 8
            clip: true
            readonly property int columns: FormLayout.chipColumns(view.width)
            cellWidth: width / columns
            cellHeight: (cellWidth - 16) / 3.6 + 16
            model: view.element.options
            // Always shown while there is more to scroll to; a full-length
            // bar over options that all fit only hides the last column.
            ScrollBar.vertical: ScrollBar { policy: grid.contentHeight > grid.height + 1 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }
            delegate: Item {
                id: cell
                required property var modelData
                width: grid.cellWidth
                height: grid.cellHeight
                OptionChip {
                    objectName: "formChip_" + view.element.itemId + "_" + cell.modelData.index
                    anchors.fill: parent
                    anchors.rightMargin: 16
                    anchors.bottomMargin: 16
                    option: cell.modelData
                    chosen: cell.modelData.index === view.element.chosenIndex
                    onTapped: view.element.choose(cell.modelData.index)
                }
            }
        }
    }
    NestedFormView {
        width: parent.width
        builder: view.element.childBuilder
        shown: view.element.showsNested
    }
}
