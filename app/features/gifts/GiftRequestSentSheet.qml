import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui

// After a gift request went out: the kit's success mark, a circle with its
// tick, as the other successes show it.
Column {
    id: view

    objectName: "giftRequestSent"
    width: 320
    spacing: 12

    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 200
        height: 200
        KitIcon {
            objectName: "giftRequestSentMark"
            anchors.centerIn: parent
            size: 140
            glyph: "\ue86c"
            color: KitPalette.dark ? "#81C784" : "#2E7D32"
        }
    }
    Label {
        width: view.width
        horizontalAlignment: Text.AlignHCenter
        font.bold: true
        font.pixelSize: 13
        text: qsTr("Successfully request send")
    }
}
