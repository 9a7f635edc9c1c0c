pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Gifts

// A gift request received by link: who asks, how much, for what, and
// "Accept" or "Reject".
Column {
    id: view

    required property GiftRequestPrompt prompt

    objectName: "giftRequestPrompt"
    width: 340
    spacing: 12

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 160
        height: 160
        radius: 80
        color: KitPalette.primary
        Image {
            anchors.centerIn: parent
            width: 96
            height: 96
            source: App.assetUrl("packages/zivra/assets/images/gifts/new_gift_request.png")
        }
    }
    Label {
        objectName: "giftRequestSender"
        width: view.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.StyledText
        font.bold: true
        text: qsTr("You have a new gift request sent by") + ": <font color=\"" + KitPalette.primary + "\">"
              + view.prompt.partyName + "</font>"
    }
    Label {
        objectName: "giftRequestAmount"
        visible: text !== ""
        width: view.width
        horizontalAlignment: Text.AlignHCenter
        text: view.prompt.amountLine
    }
    Label {
        objectName: "giftRequestOccasion"
        width: view.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: view.prompt.occasionLine
    }
    RowLayout {
        width: view.width
        spacing: 12
        KitButton {
            objectName: "giftRequestAccept"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            flat: true
            Material.foreground: KitPalette.primary
            background: Rectangle { radius: 16; color: KitPalette.onPrimary; border.width: 1; border.color: KitPalette.primary }
            text: qsTr("Accept")
            onClicked: view.prompt.accept()
        }
        KitButton {
            objectName: "giftRequestReject"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            flat: true
            Material.foreground: KitPalette.error
            background: Rectangle { radius: 16; color: KitPalette.onPrimary; border.width: 1; border.color: KitPalette.error }
            text: qsTr("Reject")
            onClicked: view.prompt.reject()
        }
    }
}
