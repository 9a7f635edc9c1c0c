pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui
import Zivra.Forms

// A caption bar, radio rows (side by side when horizontal), then the
// chosen option's nested form.
Column {
    id: view

    required property RadioElement element

    Rectangle {
        visible: view.element.label !== ""
        width: parent.width
        height: caption.implicitHeight + 16
        radius: 6
        color: KitPalette.surfaceContainerHigh
        Label {
            id: caption
            anchors.fill: parent
            anchors.margins: 8
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            text: view.element.label
        }
    }
    Flow {
        visible: view.element.options.length >= 2
        width: parent.width
        Repeater {
            model: view.element.options
            delegate: RadioButton {
                id: row
                required property var modelData
                objectName: "formRadio_" + view.element.itemId + "_" + row.modelData.index
                width: view.element.horizontal ? implicitWidth : view.width
                text: row.modelData.name
                checked: row.modelData.index === view.element.chosenIndex
                enabled: view.element.enabled
                onClicked: {
                    // Qt 6.4 declares Qt.inputMethod as a plain QObject.
                    Qt.inputMethod.hide() // qmllint disable
                    view.element.choose(row.modelData.index)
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
