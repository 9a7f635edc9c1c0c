pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui

// One Orvo transfer: the Paid, Routed or Canceled ribbon in the top end
// corner, the amount with its fee and the time, then the receiver's name,
// phone and the reference, with Query and Cancel while the network allows
// them and Duplicate always. A tap opens its receipt.
Rectangle {
    id: card

    property var card: ({})
    signal receiptRequested()
    signal queryRequested()
    signal cancelRequested()
    signal duplicateRequested()

    implicitHeight: body.height + 16
    radius: 8
    color: KitPalette.card
    border.width: 0.5
    border.color: KitPalette.divider
    clip: true

    MouseArea {
        objectName: "orvoCardArea"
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
            width: parent.width - 60
            spacing: 16
            Text {
                objectName: "orvoCardAmount"
                text: card.card.amount ?? ""
                font.family: KitPalette.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: KitPalette.onSurface
            }
            Text {
                text: card.card.time ?? ""
                font.family: KitPalette.fontFamily
                font.pixelSize: 13
                color: KitPalette.onSurface
            }
        }
        Repeater {
            model: [
                { label: qsTr("Receiver name"), value: card.card.receiverName ?? "", action: qsTr("Query"), shown: card.card.canQuery === true, name: "orvoQueryButton" },
                { label: qsTr("Receiver phone"), value: card.card.receiverPhone ?? "", action: qsTr("Cancel"), shown: card.card.canQuery === true, name: "orvoCancelButton" },
                { label: qsTr("Reference Id"), value: card.card.reference ?? "", action: qsTr("Duplicate"), shown: true, name: "orvoDuplicateButton" }
            ]
            delegate: Item {
                id: line
                required property var modelData
                required property int index
                width: body.width
                height: Math.max(text.implicitHeight, action.implicitHeight)
                // Anchored on both sides, so the text starts on the reading side
                // in either direction.
                Text {
                    id: text
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: parent.left
                    anchors.right: action.left
                    anchors.rightMargin: 8
                    wrapMode: Text.Wrap
                    text: line.modelData.label + ":  " + line.modelData.value
                    font.family: KitPalette.fontFamily
                    font.pixelSize: 12
                    color: KitPalette.onSurface
                }
                KitButton {
                    id: action
                    objectName: line.modelData.name
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: line.modelData.shown
                    flat: true
                    text: line.modelData.action.toUpperCase()
                    onClicked: line.index === 0 ? card.queryRequested() : line.index === 1 ? card.cancelRequested() : card.duplicateRequested()
                }
            }
        }
    }

    CornerBadge {
        objectName: "orvoCardBadge"
        anchors.fill: parent
        message: card.card.badge ?? ""
        ribbonColor: card.card.badgeKind === "paid" ? "#388E3C" : "#D32F2F"
    }
}
