import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui

// The common look of a form's text fields: the label floating above an
// outlined box (radius 10), the help line and the error line under it.
Column {
    id: frame

    property string label
    property string help
    property string error
    property bool focused: false
    default property alias content: box.data

    spacing: 4

    Label {
        visible: frame.label !== ""
        width: parent.width
        horizontalAlignment: Text.AlignLeft
        font.pixelSize: 12
        color: frame.error !== "" ? KitPalette.error : frame.focused ? KitPalette.primary : KitPalette.onSurface
        text: frame.label
        elide: Text.ElideRight
    }
    Rectangle {
        id: box
        width: parent.width
        height: Math.max(48, childrenRect.height)
        radius: 10
        color: "transparent"
        border.width: frame.error !== "" || frame.focused ? 2 : 1
        border.color: frame.error !== "" ? KitPalette.error
                    : frame.focused ? KitPalette.primary : KitPalette.withAlpha(KitPalette.onSurface, 0.38)
    }
    Label {
        visible: frame.help !== ""
        width: parent.width
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        maximumLineCount: 4
        font.pixelSize: 12
        opacity: 0.7
        text: frame.help
    }
    Label {
        objectName: "fieldError"
        visible: frame.error !== ""
        width: parent.width
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        maximumLineCount: 3
        font.pixelSize: 12
        color: KitPalette.error
        text: frame.error
    }
}
