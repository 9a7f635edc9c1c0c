pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui
import Zivra.Gold

// The quantity step of a gold trade: the rate card, the quantity, the
// closing prices of a buy or a sale, and the note.
Column {
    id: step

    required property GoldTransferController controller

    spacing: 12

    Rectangle {
        objectName: "goldRateCard"
        visible: step.controller.rateVisible
        width: parent.width
        implicitHeight: rateColumn.implicitHeight + 16
        radius: 10
        color: Qt.rgba(0.996, 0.875, 0.635, 0.3)
        Column {
            id: rateColumn
            x: 12
            y: 8
            width: parent.width - 24
            spacing: 4
            Row {
                width: parent.width
                Text {
                    width: parent.width / 2
                    text: step.controller.rateTitle
                    font.family: KitPalette.fontFamily
                    font.pixelSize: 12
                    color: KitPalette.onSurface
                }
                Text {
                    width: parent.width / 2
                    horizontalAlignment: Text.AlignRight
                    text: qsTr("Gold balance")
                    font.family: KitPalette.fontFamily
                    font.pixelSize: 12
                    color: KitPalette.onSurface
                }
            }
            Row {
                width: parent.width
                Text {
                    objectName: "goldRateValue"
                    width: parent.width / 2
                    text: step.controller.rateText
                    font.family: KitPalette.fontFamily
                    font.pixelSize: 15
                    font.bold: true
                    color: "#B8860B"
                }
                Text {
                    objectName: "goldBalanceValue"
                    width: parent.width / 2
                    horizontalAlignment: Text.AlignRight
                    text: step.controller.balanceText
                    font.family: KitPalette.fontFamily
                    font.pixelSize: 15
                    font.bold: true
                    color: "#B8860B"
                }
            }
        }
    }
    AmountQuantityField {
        objectName: "goldQuantityField"
        width: parent.width
        exchange: step.controller.exchange
        digitsOnly: true
        approxColor: "#B8860B"
    }
    Item {
        visible: step.controller.closingPrices.count > 0
        width: parent.width
        implicitHeight: closing.implicitHeight
        GoldClosingPricesCard {
            id: closing
            width: parent.width
            rows: step.controller.closingPrices
            expanded: step.controller.closingExpanded
            onToggled: expanded => step.controller.closingExpanded = expanded
        }
    }
    TextArea {
        objectName: "goldNoteField"
        width: parent.width
        placeholderText: qsTr("Enter your note")
        wrapMode: TextEdit.Wrap
        text: step.controller.note
        onTextChanged: if (text !== step.controller.note) step.controller.note = text
    }
}
