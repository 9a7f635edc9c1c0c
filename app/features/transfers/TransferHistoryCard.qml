import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui

// One earlier transfer: its service in the top end corner, the total and
// the time it was sent, then a table of the note, the from account and the
// receiver with "Duplicate". A tap on the card opens its receipt.
Rectangle {
    id: card

    property var card: ({})
    signal receiptRequested()
    signal duplicateRequested()

    implicitHeight: content.implicitHeight + 16
    radius: 8
    color: KitPalette.card
    border.width: 0.5
    border.color: KitPalette.divider

    component Cell: Rectangle {
        default property alias data: inner.data
        Layout.fillHeight: true
        implicitHeight: inner.implicitHeight + 12
        color: "transparent"
        border.width: 1
        border.color: "#BDBDBD"
        Item {
            id: inner
            anchors.fill: parent
            anchors.margins: 6
            implicitHeight: childrenRect.height
        }
    }
    component CellText: Text {
        width: parent ? parent.width : 0
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft // mirrored with the layout
        font.family: KitPalette.fontFamily
        font.pixelSize: 12
        color: KitPalette.onSurface
    }
    component TableRow: RowLayout {
        id: tableRow
        property string label
        property string value
        property bool bold: false
        property bool duplicate: false
        // The card's "Duplicate" column, and its press.
        property bool canDuplicate: false
        signal duplicatePressed()
        Layout.fillWidth: true
        spacing: 0
        Cell {
            Layout.preferredWidth: 70
            CellText { text: tableRow.label }
        }
        Cell {
            Layout.fillWidth: true
            CellText {
                text: tableRow.value
                font.weight: tableRow.bold ? Font.Bold : Font.Normal
            }
        }
        Cell {
            visible: tableRow.canDuplicate
            Layout.preferredWidth: 100
            implicitHeight: tableRow.duplicate ? duplicateButton.implicitHeight + 4 : 0
            KitButton {
                id: duplicateButton
                objectName: "historyDuplicateButton"
                visible: tableRow.duplicate
                anchors.centerIn: parent
                flat: true
                text: qsTr("Duplicate").toUpperCase()
                onClicked: tableRow.duplicatePressed()
            }
        }
    }

    MouseArea {
        objectName: "historyCardArea"
        anchors.fill: parent
        onClicked: card.receiptRequested()
    }

    Rectangle {
        objectName: "historyServiceBadge"
        visible: badgeText.text !== ""
        anchors.top: parent.top
        anchors.right: parent.right
        width: badgeText.implicitWidth + 16
        height: badgeText.implicitHeight + 6
        radius: 8
        color: card.card.serviceKind === "transfer" ? Qt.rgba(56 / 255, 142 / 255, 60 / 255, 1)
             : card.card.serviceKind === "payment" ? Qt.rgba(211 / 255, 47 / 255, 47 / 255, 1)
             : KitPalette.primary
        Text {
            id: badgeText
            anchors.centerIn: parent
            text: card.card.service ?? ""
            font.family: KitPalette.fontFamily
            font.pixelSize: 10
            color: "white"
        }
    }

    ColumnLayout {
        id: content
        x: 12
        y: 8
        width: parent.width - 24
        spacing: 6
        Flow {
            Layout.fillWidth: true
            Layout.topMargin: 10
            spacing: 16
            Text {
                objectName: "historyAmount"
                text: qsTr("Amount") + ": " + (card.card.amount ?? "")
                font.family: KitPalette.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: KitPalette.onSurface
            }
            Text {
                text: qsTr("Sent time") + ": " + (card.card.time ?? "")
                font.family: KitPalette.fontFamily
                font.pixelSize: 13
                color: KitPalette.onSurface
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            TableRow {
                visible: (card.card.remarks ?? "") !== ""
                label: qsTr("Note")
                value: card.card.remarks ?? ""
                bold: true
                canDuplicate: card.card.canDuplicate === true
            }
            TableRow {
                label: qsTr("From")
                value: card.card.from ?? ""
                canDuplicate: card.card.canDuplicate === true
            }
            TableRow {
                label: qsTr("To")
                value: card.card.to ?? ""
                duplicate: true
                canDuplicate: card.card.canDuplicate === true
                onDuplicatePressed: card.duplicateRequested()
            }
        }
    }
}
