import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui

// One earlier oil payment: its operation type in the top end corner, its
// status, the total with the fee and the time it was sent, then a table of
// the note, the from account and the branch with "Duplicate". A tap on the
// card opens its receipt.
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
        border.color: KitPalette.divider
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
            Layout.preferredWidth: 100
            implicitHeight: tableRow.duplicate ? duplicateButton.implicitHeight + 4 : 0
            KitButton {
                id: duplicateButton
                objectName: "oilDuplicateButton"
                visible: tableRow.duplicate
                anchors.centerIn: parent
                implicitWidth: Math.max(80, implicitContentWidth + leftPadding + rightPadding)
                implicitHeight: Math.max(34, implicitContentHeight + topPadding + bottomPadding)
                flat: true
                font.family: KitPalette.fontFamily
                text: qsTr("Duplicate")
                onClicked: tableRow.duplicatePressed()
            }
        }
    }

    MouseArea {
        objectName: "oilHistoryCardArea"
        anchors.fill: parent
        onClicked: card.receiptRequested()
    }

    Rectangle {
        objectName: "oilTypeRibbon"
        visible: ribbonText.text !== ""
        anchors.top: parent.top
        anchors.right: parent.right
        width: ribbonText.implicitWidth + 16
        height: ribbonText.implicitHeight + 6
        radius: 8
        color: KitPalette.primary
        Text {
            id: ribbonText
            anchors.centerIn: parent
            text: card.card.type ?? ""
            font.family: KitPalette.fontFamily
            font.pixelSize: 10
            color: KitPalette.onPrimary
        }
    }

    ColumnLayout {
        id: content
        x: 12
        y: 8
        width: parent.width - 24
        spacing: 6
        Rectangle {
            objectName: "oilStatusBadge"
            visible: card.card.badgeShown === true
            Layout.topMargin: 10
            implicitWidth: Math.max(badgeText.implicitWidth + 16, 24)
            implicitHeight: badgeText.implicitHeight + 6
            radius: height / 2
            color: card.card.badgeColor ?? "transparent"
            Text {
                id: badgeText
                anchors.centerIn: parent
                text: card.card.badgeText ?? ""
                font.family: KitPalette.fontFamily
                font.pixelSize: 11
                color: "white"
            }
        }
        Flow {
            Layout.fillWidth: true
            Layout.topMargin: card.card.badgeShown === true ? 0 : 10
            spacing: 16
            Text {
                objectName: "oilHistoryAmount"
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
            }
            TableRow {
                label: qsTr("From")
                value: card.card.from ?? ""
            }
            TableRow {
                label: qsTr("To")
                value: card.card.to ?? ""
                duplicate: true
                onDuplicatePressed: card.duplicateRequested()
            }
        }
    }
}
