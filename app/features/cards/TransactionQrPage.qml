pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Cards

// "/app/invoice/viewer/:type": the sharing link as a QR code to show or
// share as a picture; the "nfc" variant shows its animation and hint.
Page {
    id: page

    property RouteRecord route
    required property TransactionQrController controller
    property bool standalone

    objectName: "transactionQrPage"
    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        PageHeader {
            anchors.fill: parent
            title: qsTr(page.controller.title)
            route: page.route
            onBack: if (!App.popups.popupOpen) App.router.back()
        }
    }

    // Two rounded panels frame the code.
    Rectangle {
        id: outer
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -32
        visible: !page.controller.nfc
        width: inner.width + 32
        height: inner.height + 32
        radius: 16
        color: KitPalette.surface
        Rectangle {
            id: inner
            anchors.centerIn: parent
            width: 232
            height: 232
            radius: 16
            color: "white"
            Image {
                objectName: "transactionQrCode"
                anchors.centerIn: parent
                width: 200
                height: 200
                source: page.controller.qrImage
                MouseArea {
                    anchors.fill: parent
                    onClicked: page.controller.showAccountQrDialog()
                }
            }
        }
    }

    Image {
        objectName: "transactionNfcPicture"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -32
        visible: page.controller.nfc
        width: 300
        height: 300
        fillMode: Image.PreserveAspectFit
        source: page.controller.nfc ? App.assetUrl("assets/images/icons/nfc.svg") : ""
        SequentialAnimation on scale {
            running: page.controller.nfc && !App.controller.allowPowerSaving
            loops: Animation.Infinite
            NumberAnimation { from: 1; to: 0.9; duration: 900; easing.type: Easing.InOutQuad }
            NumberAnimation { from: 0.9; to: 1; duration: 900; easing.type: Easing.InOutQuad }
        }
    }

    RowLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        spacing: 16
        KitIcon { glyph: "\ue88e"; color: KitPalette.primary }
        Text {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            color: KitPalette.onSurface
            font.pixelSize: 12
            text: page.controller.nfc
                  ? qsTr("Make your device closer to another device to make payment/transfer.")
                  : qsTr("This is QR for transaction you requested, you can share it with others.")
        }
        AppButton {
            objectName: "transactionQrShare"
            visible: !page.controller.nfc
            enabled: !page.controller.busy
            text: qsTr("Share").toUpperCase()
            // The share mark ahead of the word.
            contentItem: Row {
                spacing: 8
                KitIcon { glyph: "\ue80d"; color: KitPalette.onPrimary; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Share").toUpperCase()
                    color: KitPalette.onPrimary
                    font.family: KitPalette.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
            }
            onClicked: page.controller.shareQrImage()
        }
    }

    Popup {
        id: dialog
        objectName: "accountQrDialog"
        anchors.centerIn: parent
        modal: true
        visible: page.controller.dialogShown
        padding: 16
        onClosed: page.controller.closeAccountQrDialog()
        background: Rectangle { radius: 16; color: "white" }
        contentItem: Column {
            spacing: 12
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                color: "black"
                font.pixelSize: 18
                font.weight: Font.DemiBold
                text: qsTr("QR my account")
            }
            Image {
                width: Math.min(320, page.width - 96)
                height: width
                source: page.controller.qrImage
            }
            KitButton {
                objectName: "accountQrDialogClose"
                anchors.horizontalCenter: parent.horizontalCenter
                flat: true
                text: qsTr("Close")
                onClicked: dialog.close()
            }
        }
    }
}
