import QtQuick
import Zivra.Core
import Zivra.Auth
import Zivra.Ui

// The card at the bottom of the authentication screens: top corners
// rounded, margins by the window width.
Item {
    id: card

    property bool centred: false
    default property alias content: column.data

    implicitHeight: column.implicitHeight + 32

    Rectangle {
        id: body
        anchors.fill: parent
        objectName: "bottomActionCardBody"
        // Start and end: the layout's mirroring swaps the sides in
        // right-to-left.
        anchors.leftMargin: AuthLayout.cardStartMargin(card.width, card.centred)
        anchors.rightMargin: AuthLayout.cardEndMargin(card.width, card.centred)
        anchors.bottomMargin: -20
        radius: 20
        color: KitPalette.surface
        border.color: Qt.rgba(0, 0, 0, KitPalette.dark ? 0.4 : 0.14)
        border.width: 1

        Column {
            id: column
            x: 32
            y: 16
            width: body.width - 64
            spacing: 12
        }
    }
}
