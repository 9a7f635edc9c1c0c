import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui

// One agent deposit: its reference and the whole amount paid, the
// customer account it went to and the sender. A tap opens its receipt.
Rectangle {
    id: card

    property var card: ({})
    signal receiptRequested()

    implicitHeight: body.height + 16
    radius: 8
    color: KitPalette.card
    border.width: 0.5
    border.color: KitPalette.divider

    MouseArea {
        objectName: "agentDepositCardArea"
        anchors.fill: parent
        onClicked: card.receiptRequested()
    }

    Column {
        id: body
        x: 8
        y: 8
        width: parent.width - 16
        spacing: 4
        Flow {
            width: parent.width
            spacing: 16
            Text {
                objectName: "agentDepositCardReference"
                text: card.card.reference ?? ""
                font.family: KitPalette.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: KitPalette.onSurface
            }
            Text {
                objectName: "agentDepositCardAmount"
                text: card.card.amount ?? ""
                font.family: KitPalette.fontFamily
                font.pixelSize: 13
                color: KitPalette.onSurface
            }
        }
        Rectangle { width: parent.width; height: 1; color: KitPalette.divider }
        Text {
            width: parent.width
            wrapMode: Text.Wrap
            text: qsTr("To Account") + ":  " + (card.card.accountName ?? "") + "\n" + (card.card.accountNumber ?? "")
            font.family: KitPalette.fontFamily
            font.pixelSize: 12
            color: KitPalette.onSurface
        }
        Rectangle { width: parent.width; height: 1; color: KitPalette.divider }
        Text {
            width: parent.width
            wrapMode: Text.Wrap
            text: qsTr("Sender") + ":  " + (card.card.sender ?? "")
            font.family: KitPalette.fontFamily
            font.pixelSize: 12
            color: KitPalette.onSurface
        }
    }
}
