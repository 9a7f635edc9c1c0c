import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui

// One Davel remittance: its side tag (Send or Receive) at the start, the
// Received or Canceled ribbon in the top end corner, its number, amount
// and time, the two accounts or phones, and Query and Cancel while a sent
// remittance waits to be collected. A tap opens its receipt.
Rectangle {
    id: card

    property var card: ({})
    signal receiptRequested()
    signal queryRequested()
    signal cancelRequested()

    implicitHeight: body.height + 16
    radius: 8
    color: KitPalette.card
    border.width: 0.5
    border.color: KitPalette.divider
    clip: true

    MouseArea {
        objectName: "davelCardArea"
        anchors.fill: parent
        onClicked: card.receiptRequested()
    }

    // Plain rows and columns of fixed widths: wrapped texts in layouts of
    // shared widths measure themselves at no width first.
    Row {
        id: body
        x: 8
        y: 8
        width: parent.width - 16
        spacing: 10
        readonly property real columnsWidth: width - (tag.visible ? tag.width + spacing : 0)

        Rectangle {
            id: tag
            objectName: "davelCardTag"
            visible: (card.card.tag ?? "") !== ""
            width: 64
            height: Math.max(details.height, tagText.implicitHeight + 12)
            radius: 6
            // Orange for money received, green for money sent.
            color: card.card.tagKind === "claim" ? "#FF9800" : "#4CAF50"
            Text {
                id: tagText
                anchors.centerIn: parent
                text: card.card.tag ?? ""
                color: "white"
                font.family: KitPalette.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
        }

        Column {
            id: details
            width: body.columnsWidth
            spacing: 4
            Text {
                objectName: "davelCardReference"
                width: parent.width - 60
                elide: Text.ElideRight
                text: card.card.reference ?? ""
                font.family: KitPalette.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: KitPalette.onSurface
            }
            Flow {
                width: parent.width
                spacing: 16
                Text {
                    objectName: "davelCardAmount"
                    text: card.card.amount ?? ""
                    font.family: KitPalette.fontFamily
                    font.pixelSize: 13
                    color: KitPalette.onSurface
                }
                Text {
                    objectName: "davelCardTime"
                    text: card.card.time ?? ""
                    font.family: KitPalette.fontFamily
                    font.pixelSize: 13
                    color: KitPalette.onSurface
                }
            }
            Row {
                width: parent.width
                spacing: 12
                Column {
                    width: (parent.width - parent.spacing) / 2
                    Text {
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: (card.card.firstLabel ?? "") + (card.card.firstValue ?? "")
                        font.family: KitPalette.fontFamily
                        font.pixelSize: 12
                        color: KitPalette.onSurface
                    }
                    KitButton {
                        objectName: "davelQueryButton"
                        visible: card.card.canQuery === true
                        flat: true
                        text: qsTr("Query").toUpperCase()
                        onClicked: card.queryRequested()
                    }
                }
                Column {
                    width: (parent.width - parent.spacing) / 2
                    Text {
                        objectName: "davelCardSecond"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: (card.card.secondLabel ?? "") + (card.card.secondValue ?? "")
                        font.family: KitPalette.fontFamily
                        font.pixelSize: 12
                        color: KitPalette.onSurface
                    }
                    KitButton {
                        objectName: "davelCancelButton"
                        visible: card.card.canQuery === true
                        flat: true
                        text: qsTr("Cancel").toUpperCase()
                        onClicked: card.cancelRequested()
                    }
                }
            }
        }
    }

    CornerBadge {
        objectName: "davelCardBadge"
        anchors.fill: parent
        message: card.card.badge ?? ""
        ribbonColor: card.card.badgeKind === "received" ? "#388E3C" : "#D32F2F"
    }
}
