import QtQuick
import Zivra.Ui

// A group of fields in a thin rounded frame with its caption on the top edge.
Item {
    id: group

    property string title
    default property alias content: inner.data

    implicitWidth: 320
    implicitHeight: frame.y + frame.height

    Rectangle {
        id: frame
        y: 10
        width: group.width
        height: inner.childrenRect.height + (group.title !== "" ? 16 : 0) + 16
        radius: 10
        color: "transparent"
        border.width: 1
        border.color: KitPalette.withAlpha(KitPalette.onSurface, 0.4)

        Item {
            id: inner
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.topMargin: group.title !== "" ? 16 : 0
            height: childrenRect.height
        }
    }
    Rectangle {
        visible: group.title !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        y: frame.y - height / 2
        width: caption.implicitWidth + 20
        height: caption.implicitHeight + 4
        radius: 20
        color: KitPalette.surface
        Text {
            id: caption
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            text: group.title
            font.family: KitPalette.fontFamily
            font.pixelSize: 14
            font.bold: true
            color: KitPalette.onSurface
        }
    }
}
