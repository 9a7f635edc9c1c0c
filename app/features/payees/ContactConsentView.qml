import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui

// The question before the contact list is read for the first time.
Column {
    id: view

    objectName: "contactConsentView"
    width: 320
    spacing: 12

    Label {
        width: view.width
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 18
        font.bold: true
        text: qsTr("Accessing contact list")
    }
    KitIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        glyph: "\ue0ba"
        size: 70
        color: KitPalette.primary
    }
    Label {
        width: view.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: qsTr("access_contact_desc")
    }
}
