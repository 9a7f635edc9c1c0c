import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui

// One earlier transfer: receiver, amount, type, time and note, with its
// receipt and "Duplicate".
Rectangle {
    id: card

    property var card: ({})
    signal receiptRequested()
    signal duplicateRequested()

    function t(key) { return App.strings ? App.strings.tr(key) : key }

    implicitHeight: content.implicitHeight + 16
    radius: 8
    color: KitPalette.card
    border.width: 0.5
    border.color: KitPalette.divider

    ColumnLayout {
        id: content
        x: 12
        y: 8
        width: parent.width - 24
        spacing: 2
        RowLayout {
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                elide: Text.ElideRight
                text: card.card.receiverName !== "" ? card.card.receiverName : card.card.receiverNumber
                font.family: KitPalette.fontFamily
                font.weight: Font.DemiBold
                color: KitPalette.onSurface
            }
            Text {
                text: Formatting.formattedAmount(Number(card.card.amount), card.card.currency) + " " + card.t(card.card.currency)
                font.family: KitPalette.fontFamily
                font.weight: Font.DemiBold
                color: KitPalette.onSurface
            }
        }
        Text {
            Layout.fillWidth: true
            elide: Text.ElideMiddle
            text: card.card.receiverNumber
            font.family: KitPalette.fontFamily
            font.pixelSize: 11
            color: KitPalette.withAlpha(KitPalette.onSurface, 0.6)
        }
        Text {
            Layout.fillWidth: true
            text: card.card.type + "  " + card.card.time
            font.family: KitPalette.fontFamily
            font.pixelSize: 11
            color: KitPalette.withAlpha(KitPalette.onSurface, 0.6)
        }
        Text {
            Layout.fillWidth: true
            visible: card.card.remarks !== ""
            wrapMode: Text.Wrap
            text: card.card.remarks
            font.family: KitPalette.fontFamily
            font.pixelSize: 12
            color: KitPalette.onSurface
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 4
            Button {
                objectName: "historyReceiptButton"
                visible: card.card.canShowReceipt === true
                flat: true
                text: card.t("Receipt")
                onClicked: card.receiptRequested()
            }
            Button {
                objectName: "historyDuplicateButton"
                visible: card.card.canDuplicate === true
                flat: true
                text: card.t("Duplicate")
                onClicked: card.duplicateRequested()
            }
        }
    }
}
