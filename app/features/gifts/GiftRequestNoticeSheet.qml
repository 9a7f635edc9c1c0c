import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui

// Before a gift request goes out: the text message the person asked gets.
Column {
    id: view

    property string phone

    objectName: "giftRequestNotice"
    width: 320
    spacing: 12

    Image {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 120
        height: 120
        sourceSize.width: 120
        sourceSize.height: 120
        source: App.assetUrl("packages/zivra/assets/images/gifts/gift_request_sms.svg")
    }
    Label {
        width: view.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.bold: true
        text: qsTr("A text message will be sent to the number of the person you want to give you a gift to the following number:")
    }
    Label {
        width: view.width
        horizontalAlignment: Text.AlignHCenter
        font.bold: true
        color: KitPalette.primary
        text: view.phone
    }
    Label {
        width: view.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        lineHeight: 1.5
        text: qsTr("gift_request_explain")
    }
}
