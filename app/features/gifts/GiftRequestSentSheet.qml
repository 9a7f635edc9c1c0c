import QtQuick
import QtQuick.Controls.Material
import Qt.labs.lottieqt
import Zivra.Core

// After a gift request went out.
Column {
    id: view

    objectName: "giftRequestSent"
    width: 320
    spacing: 12

    LottieAnimation {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 200
        height: 200
        source: App.assetUrl("packages/zivra/assets/animations/gifts/successful_2.json")
    }
    Label {
        width: view.width
        horizontalAlignment: Text.AlignHCenter
        font.bold: true
        font.pixelSize: 13
        text: qsTr("Successfully request send")
    }
}
