pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Forms

// A caption, then one check tile per option.
Column {
    id: view

    required property CheckboxElement element

    Label {
        visible: view.element.label !== ""
        width: parent.width
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        text: view.element.label
    }
    Repeater {
        model: view.element.options
        delegate: CheckDelegate {
            id: tile
            required property var modelData
            objectName: "formCheck_" + view.element.itemId + "_" + tile.modelData.index
            width: view.width
            text: tile.modelData.name
            checked: tile.modelData.ticked
            enabled: view.element.enabled
            onClicked: {
                tile.forceActiveFocus()
                view.element.toggle(tile.modelData.index)
            }
        }
    }
}
