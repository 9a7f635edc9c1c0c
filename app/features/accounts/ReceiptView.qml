pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Accounts

// The receipt of one finished transaction over the current page: its
// lines, the receipt settings of an action and the footer with its code.
// Sized from the window: the popup's holder takes the size of what it holds.
Rectangle {
    id: view

    required property ReceiptViewController controller
    property var entry

    objectName: "receiptView"
    width: Math.max(0, Math.min(480, (Window.width > 0 ? Window.width : 512) - 32))
    height: Math.max(0, Math.min(body.implicitHeight + 32, (Window.height > 0 ? Window.height : 752) - 32))
    radius: 12
    color: KitPalette.surface

    Item {
        id: card
        anchors.fill: parent

        Flickable {
            anchors.fill: parent
            anchors.margins: 16
            contentHeight: body.implicitHeight
            clip: true
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: body
                width: parent.width
                spacing: 8

                RowLayout {
                    Layout.fillWidth: true
                    component ActionButton: ToolButton {
                        required property string glyph
                        required property string tip
                        font.family: "Material Icons"
                        text: glyph
                        ToolTip.visible: hovered
                        ToolTip.text: qsTr(tip)
                    }
                    ActionButton { objectName: "receiptClose"; glyph: "\ue5cd"; tip: "Close"; onClicked: view.controller.close() }
                    Item { Layout.fillWidth: true }
                    ActionButton {
                        objectName: "receiptShare"; glyph: "\ue80d"; tip: "Share"
                        visible: view.controller.actionsEnabled
                        onClicked: view.controller.pendingAction = "share"
                    }
                    ActionButton {
                        objectName: "receiptDownload"; glyph: "\ue2c4"; tip: "Download"
                        visible: view.controller.actionsEnabled
                        onClicked: view.controller.pendingAction = "download"
                    }
                    ActionButton {
                        objectName: "receiptPrint"; glyph: "\ue8ad"; tip: "Print"
                        visible: view.controller.actionsEnabled
                        onClicked: view.controller.pendingAction = "print"
                    }
                }
                SeparatorLine { Layout.fillWidth: true }

                RowLayout {
                    Layout.fillWidth: true
                    Image {
                        Layout.preferredWidth: 50
                        Layout.preferredHeight: 50
                        sourceSize.width: 50
                        sourceSize.height: 50
                        source: App.tintedAssetUrl("assets/images/icons/logo.svg", KitPalette.primary)
                    }
                    Item { Layout.fillWidth: true }
                    ColumnLayout {
                        spacing: 2
                        Label {
                            Layout.alignment: Qt.AlignRight
                            LayoutMirroring.enabled: false
                            visible: text !== ""
                            text: view.controller.dateText
                        }
                        Label { Layout.alignment: Qt.AlignRight; visible: text !== ""; text: view.controller.receiptId }
                        TextEdit {
                            objectName: "receiptReference"
                            Layout.alignment: Qt.AlignRight
                            visible: text !== ""
                            readOnly: true
                            selectByMouse: true
                            color: KitPalette.onSurface
                            text: view.controller.referenceText
                        }
                    }
                }
                Label {
                    objectName: "receiptTitle"
                    visible: text !== ""
                    font.bold: true
                    text: view.controller.title
                }
                // Set, so that right-to-left starts it on the right whatever its script.
                Label { Layout.fillWidth: true; visible: view.controller.title !== "" && text !== ""; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignLeft; text: view.controller.remarks }
                ColumnLayout {
                    visible: view.controller.beneficiary !== ""
                    Label { font.bold: true; text: qsTr("Beneficiary") }
                    TextEdit { objectName: "receiptBeneficiary"; readOnly: true; selectByMouse: true; color: KitPalette.onSurface; text: view.controller.beneficiary }
                }
                ColumnLayout {
                    visible: view.controller.fromLabel !== ""
                    Label { font.bold: true; text: qsTr("From") }
                    Label {
                        objectName: "receiptFrom"
                        text: view.controller.fromLabel + (view.controller.fromNumber !== "" ? "\n(" + view.controller.fromNumber + ")" : "")
                    }
                }
                LabelValueRow { Layout.fillWidth: true; visible: view.controller.amountText !== ""; label: qsTr("Amount"); value: view.controller.amountText }
                LabelValueRow { Layout.fillWidth: true; visible: view.controller.feeText !== ""; label: qsTr("Fee"); value: view.controller.feeText }
                LabelValueRow { objectName: "receiptPayout"; Layout.fillWidth: true; visible: view.controller.payoutText !== ""; label: qsTr("payout_Amount"); value: view.controller.payoutText }
                SeparatorLine { Layout.fillWidth: true; visible: view.controller.totalText !== "" }
                Rectangle {
                    Layout.fillWidth: true
                    visible: view.controller.totalText !== ""
                    implicitHeight: totalRow.implicitHeight + 12
                    radius: 6
                    border.width: 1
                    border.color: KitPalette.primary
                    color: "transparent"
                    LabelValueRow {
                        id: totalRow
                        objectName: "receiptTotal"
                        anchors.fill: parent
                        anchors.margins: 6
                        label: qsTr("Total")
                        value: view.controller.totalText
                    }
                }

                ColumnLayout {
                    objectName: "receiptSettings"
                    Layout.fillWidth: true
                    visible: view.controller.pendingAction !== ""
                    Label { font.bold: true; text: qsTr("Receipt Settings") }
                    CheckBox {
                        objectName: "showAccountInfo"
                        text: qsTr("Show account info")
                        checked: view.controller.showAccountInfo
                        onToggled: view.controller.showAccountInfo = checked
                    }
                    CheckBox {
                        objectName: "showAccountNumber"
                        visible: view.controller.showAccountInfo
                        text: qsTr("Show account number")
                        checked: view.controller.showAccountNumber
                        onToggled: view.controller.showAccountNumber = checked
                    }
                    CheckBox {
                        objectName: "showMyAddress"
                        visible: view.controller.showAccountInfo
                        text: qsTr("Show my address")
                        checked: view.controller.showMyAddress
                        onToggled: view.controller.showMyAddress = checked
                    }
                    RowLayout {
                        KitButton { objectName: "receiptPrevious"; flat: true; text: qsTr("Previous"); onClicked: view.controller.pendingAction = "" }
                        AppButton { objectName: "receiptContinue"; text: qsTr("Continue"); onClicked: view.controller.runReceiptAction() }
                    }
                }
                SeparatorLine { Layout.fillWidth: true }

                RowLayout {
                    Layout.fillWidth: true
                    visible: view.controller.footerNumber !== ""
                    spacing: 12
                    Image {
                        objectName: "receiptQr"
                        Layout.preferredWidth: 80
                        Layout.preferredHeight: 80
                        source: view.controller.footerQr
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        Label { font.bold: true; text: view.controller.footerLabel }
                        TextEdit {
                            objectName: "receiptNumber"
                            readOnly: true
                            selectByMouse: true
                            font.bold: true
                            font.pixelSize: 16
                            color: KitPalette.onSurface
                            text: view.controller.footerNumber
                        }
                        Label {
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            font.pixelSize: 12
                            opacity: 0.6
                            text: qsTr("Thank you for using Zivra Deza.")
                        }
                    }
                }
            }
        }
    }
}
