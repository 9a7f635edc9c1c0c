import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui

// Before the gift is created: the text message its receivers get.
Column {
    id: view

    property string lines
    property bool goldMode

    objectName: "giftSendExplanation"
    width: 320
    spacing: 12

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 160
        height: 160
        radius: 80
        color: KitPalette.surface
        Image {
            anchors.centerIn: parent
            width: 96
            height: 96
            sourceSize.width: 96
            sourceSize.height: 96
            source: App.assetUrl("packages/zivra/assets/images/gifts/gift_request_sms.svg")
        }
    }
    Label {
        width: view.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.bold: true
        text: qsTr("A text message will be sent to the number of the person you want to give them a gift to the following number:")
    }
    Label {
        objectName: "giftSendExplanationLines"
        width: view.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.bold: true
        text: view.lines
    }
    Label {
        width: view.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: qsTr("gift_send_explain")
    }
}
