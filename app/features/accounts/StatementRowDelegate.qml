import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui

// A day's header (its date and count) or one transaction of the statement.
ItemDelegate {
    id: row

    required property int index
    required property string kind
    required property string dayText
    required property int dayCount
    required property string reference
    required property string description
    required property string amountText
    required property string unit
    required property bool credit
    required property string balanceText
    required property string balanceUnit
    required property string counterParty
    required property int itemIndex
    property bool showBalance: true
    signal opened(int itemIndex)

    objectName: row.kind === "day" ? "statementDay_" + row.index : "statementRow_" + row.itemIndex
    enabled: row.kind === "item"
    padding: 8
    onClicked: row.opened(row.itemIndex)

    // Both forms are there and the row's kind shows one (the column sizes
    // to it): a component loaded here could not be bound to the delegate in
    // Qt 6.4. No ids inside: the content item is a deferred property.
    contentItem: Column {
        RowLayout {
            visible: row.kind === "day"
            width: parent.width
            Label { Layout.fillWidth: true; font.bold: true; text: row.dayText }
            Label { font.bold: true; text: row.dayCount }
        }
        ColumnLayout {
            visible: row.kind === "item"
            width: parent.width
            spacing: 4
            RowLayout {
                spacing: 8
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label { Layout.fillWidth: true; horizontalAlignment: Text.AlignLeft; elide: Text.ElideRight; text: row.reference }
                    Label {
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        text: row.description
                    }
                }
                ColumnLayout {
                    spacing: 2
                    Row {
                        Layout.alignment: Qt.AlignRight
                        LayoutMirroring.enabled: false
                        spacing: 4
                        Label {
                            objectName: "statementArrow"
                            font.family: "Material Icons"
                            // The theme's own colour, as the amount beside it: its
                            // accent was too pale to make out on the page.
                            color: row.credit ? "#4CAF50" : KitPalette.primary
                            text: row.credit ? "\ue5d8" : "\ue5db"
                        }
                        Label {
                            objectName: "amount"
                            font.weight: Font.DemiBold
                            color: row.credit ? "#4CAF50" : KitPalette.primary
                            text: row.amountText
                        }
                        Label {
                            anchors.baseline: parent.children[1].baseline
                            font.pixelSize: 10
                            color: row.credit ? "#4CAF50" : KitPalette.primary
                            text: row.unit
                        }
                    }
                    Label {
                        objectName: "runningBalance"
                        Layout.alignment: Qt.AlignRight
                        LayoutMirroring.enabled: false
                        visible: row.showBalance && row.balanceText !== ""
                        font.pixelSize: 12
                        opacity: 0.7
                        text: row.balanceText + " " + row.balanceUnit
                    }
                }
            }
            Rectangle {
                visible: row.counterParty !== ""
                radius: 6
                border.width: 1
                border.color: "black"
                color: "transparent"
                // The row's own size, read from the child (no id, see above).
                implicitWidth: children[0].implicitWidth + 12
                implicitHeight: children[0].implicitHeight + 6
                Row {
                    anchors.centerIn: parent
                    spacing: 6
                    Label { font.pixelSize: 10; text: qsTr(row.credit ? "From account" : "To account") }
                    Label { font.pixelSize: 10; color: "#4CAF50"; text: row.counterParty }
                }
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: KitPalette.onSurface
                opacity: 0.12
            }
        }
    }
}
