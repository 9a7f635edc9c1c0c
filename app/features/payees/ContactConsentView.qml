import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui

// The question before the contact list is read for the first time.
Column {
    id: view

    function t(key) { return App.strings ? App.strings.tr(key) : key }

    objectName: "contactConsentView"
    width: 320
    spacing: 12

    Label {
        width: view.width
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 18
        font.bold: true
        text: view.t("Accessing contact list")
    }
    KitIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        glyph: "\ue0ba"
        size: 70
        color: App.theme.primary
    }
    Label {
        width: view.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: view.t("access_contact_desc")
    }
}
