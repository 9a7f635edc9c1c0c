pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui
import Zivra.Forms

// The chosen option's nested form (compact), a caption bar, then a box of
// option chips at most 300 high.
Column {
    id: view

    required property ListElement element

    NestedFormView {
        width: parent.width
        builder: view.element.childBuilder
        shown: view.element.showsNested
    }
    Item { width: 1; height: 16 }
    Rectangle {
        width: parent.width
        height: caption.implicitHeight + 16
        radius: 6
        color: KitPalette.surfaceContainerHigh
        Label {
            id: caption
            anchors.fill: parent
            anchors.margins: 8
            horizontalAlignment: Text.AlignLeft
            text: view.element.label
        }
    }
    Item { width: 1; height: 8 }
    Rectangle {
        width: parent.width
        height: Math.min(300, list.contentHeight + 16)
        radius: 10
        color: "transparent"
        border.width: 1
        border.color: KitPalette.divider
        GridView {
            id: list
            anchors.fill: parent
            anchors.margins: 8
            clip: true
            readonly property int columns: FormLayout.listColumns(view.width)
            cellWidth: width / columns
            cellHeight: (cellWidth - 8) / 5 + 8
            model: view.element.options
            // Always shown while there is more to scroll to.
            ScrollBar.vertical: ScrollBar { policy: list.contentHeight > list.height + 1 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }
            delegate: Item {
                id: cell
                required property var modelData
                width: list.cellWidth
                height: Math.max(list.cellHeight, 44)
                OptionChip {
                    objectName: "formListChip_" + view.element.itemId + "_" + cell.modelData.index
                    anchors.fill: parent
                    anchors.rightMargin: 8
                    anchors.bottomMargin: 8
                    listStyle: true
                    option: cell.modelData
                    chosen: cell.modelData.index === view.element.chosenIndex
                    onTapped: view.element.choose(cell.modelData.index)
                }
            }
        }
    }
}
