import QtQuick
import Zivra.Ui

// A bordered card that keeps a form 900 wide at the start side of wide
// parents.
Item {
    id: card

    default property alias content: inner.data
    readonly property real endMargin: LayoutRules.formCardEndMargin(card.width)

    implicitHeight: frame.height

    Rectangle {
        id: frame
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: card.endMargin
        height: inner.childrenRect.height + 32
        color: KitPalette.surface
        border.width: 0.5
        border.color: KitPalette.divider

        Item {
            id: inner
            anchors.fill: parent
            anchors.leftMargin: 32
            anchors.rightMargin: 32
            anchors.topMargin: 16
            anchors.bottomMargin: 16
        }
    }
}
