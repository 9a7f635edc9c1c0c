pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui
import Zivra.Gifts

// A gift's code for the partners of the home section it was opened from:
// the token to copy, the partners, and "Share". The dialog's own corner
// button closes it.
Column {
    id: card

    required property GiftsController controller
    required property string token

    objectName: "giftCodeCard"
    width: 340
    spacing: 12

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 160
        height: 160
        radius: 80
        color: KitPalette.withAlpha(KitPalette.primary, 0.12)
        KitIcon { anchors.centerIn: parent; glyph: "\ue8f6"; size: 100; color: KitPalette.primary }
    }
    Label {
        width: card.width
        horizontalAlignment: Text.AlignHCenter
        font.bold: true
        text: qsTr("Gift Code")
    }
    ItemDelegate {
        objectName: "giftCodeCopy"
        width: card.width
        onClicked: card.controller.copyGiftCode(card.token)
        contentItem: Label {
            horizontalAlignment: Text.AlignHCenter
            text: "[" + card.token + "]\n" + qsTr("Click here to copy")
        }
    }
    Label {
        width: card.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.bold: true
        text: qsTr("You can use this gift in zivra lite to collect money to bank account or one of our partners:")
    }
    Repeater {
        model: card.controller.partnerNames
        delegate: Label {
            required property string modelData
            width: card.width
            horizontalAlignment: Text.AlignHCenter
            text: modelData
        }
    }
    AppButton {
        objectName: "giftCodeShare"
        width: card.width
        text: qsTr("Share")
        onClicked: card.controller.shareGiftLink(card.token)
    }
}
