pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Ui
import Zivra.Cards

// The add button's question: add a held card manually (issuing a new one
// goes through the card's recharge and supplementary services).
Column {
    id: view

    required property VirtualCardController owner

    spacing: 12
    width: 280

    KitIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        glyph: "\ue870"
        size: 48
        color: KitPalette.primary
    }
    Text {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.family: KitPalette.fontFamily
        color: KitPalette.onSurface
        text: qsTr("You can add card manually or issue new one")
    }
    AppButton {
        objectName: "addCardManually"
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Manually").toUpperCase()
        onClicked: view.owner.showAddCardDialog()
    }
}
