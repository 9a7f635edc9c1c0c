import QtQuick
import Zivra.Ui

// The outlined look of a text field or area: a rounded outline with the
// field's label always floating on its top edge, at the start side. Set as
// the control's background; the control keeps its own text and hint.
Item {
    id: outline

    property string label
    // The name tests and the window driver find the shown label by.
    property string labelName
    property bool focused: false
    property bool failed: false
    // What the label's strip covers the outline with: the page under it.
    property color surface: KitPalette.background

    readonly property color ink: outline.failed ? KitPalette.error
                               : outline.focused ? KitPalette.primary : KitPalette.onSurfaceVariant

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: "transparent"
        border.width: outline.focused ? 2 : 1
        border.color: outline.ink
    }
    Rectangle {
        visible: outline.label !== ""
        anchors.left: parent.left
        anchors.leftMargin: 8
        y: -height / 2
        width: caption.implicitWidth + 8
        height: caption.implicitHeight
        color: outline.surface
        Text {
            id: caption
            objectName: outline.labelName
            anchors.centerIn: parent
            text: outline.label
            color: outline.ink
            font.family: KitPalette.fontFamily
            font.pixelSize: 12
        }
    }
}
