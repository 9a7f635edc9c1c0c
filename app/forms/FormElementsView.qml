pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Forms

// The elements of one builder, one under another, each after its gap.
// Nested forms load this view again for their own builder.
Column {
    id: elements

    property DynamicFormBuilder builder

    Repeater {
        model: elements.builder ? elements.builder.elements : []
        delegate: Column {
            id: slot
            required property FormElement modelData
            width: elements.width

            Item { width: 1; height: slot.modelData.gapBefore ? 24 : 0 }
            Loader {
                width: parent.width
                Component.onCompleted: setSource("qrc:/Zivra/Forms/" + FormLayout.viewFor(slot.modelData.kind),
                                                 { "element": slot.modelData })
            }
        }
    }
}
