pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui
import Zivra.Gold

// "Latest transactions" of the selected account, with "More" leading to
// its transactions report.
Column {
    id: section

    required property GoldDashboardController controller

    objectName: "goldLatestTransactions"
    spacing: 8

    RowLayout {
        x: 24
        width: parent.width - 48
        Text {
            Layout.fillWidth: true
            text: qsTr("Latest transactions")
            font.family: KitPalette.fontFamily
            font.pixelSize: 14
            font.bold: true
            color: "#B8860B"
        }
        Rectangle {
            objectName: "goldMore"
            implicitWidth: moreRow.implicitWidth + 16
            implicitHeight: 28
            radius: 15
            color: "#FFD700"
            Row {
                id: moreRow
                anchors.centerIn: parent
                spacing: 4
                Text {
                    text: qsTr("More")
                    font.family: KitPalette.fontFamily
                    font.pixelSize: 12
                    color: "#1F1600"
                }
                Text {
                    id: moreArrow
                    // Forward is toward the reading side's end.
                    text: section.LayoutMirroring.enabled ? "\ue5e0" : "\ue5e1"
                    font.family: "Material Icons"
                    font.pixelSize: 14
                    color: "#1F1600"
                }
            }
            TapHandler { onTapped: section.controller.openHistory() }
        }
    }

    BusyIndicator {
        visible: section.controller.loading
        running: visible
        anchors.horizontalCenter: parent.horizontalCenter
        Material.accent: "#FFD700"
    }

    Rectangle {
        visible: !section.controller.loading
        x: 16
        width: parent.width - 32
        implicitHeight: list.implicitHeight + 16
        radius: 10
        color: KitPalette.surface
        border.width: 0.5
        border.color: "#FEDFA2"
        Column {
            id: list
            y: 8
            width: parent.width
            Text {
                visible: section.controller.transactions.count === 0
                width: parent.width - 32
                x: 16
                topPadding: 24
                bottomPadding: 24
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("No activity found for this account ID for the specified period.")
                font.family: KitPalette.fontFamily
                color: KitPalette.onSurface
            }
            Repeater {
                model: section.controller.transactions
                delegate: Column {
                    id: row
                    required property int index
                    required property string date
                    required property string description
                    required property bool incoming
                    required property string amountText
                    required property string unit
                    required property string counterParty
                    required property string counterLabel
                    objectName: "goldTransaction_" + row.index
                    width: list.width
                    spacing: 4
                    SeparatorLine {
                        visible: row.index > 0
                        x: 20
                        width: parent.width - 40
                        color: Qt.rgba(0.996, 0.875, 0.635, 0.6)
                    }
                    RowLayout {
                        x: 20
                        width: parent.width - 40
                        Column {
                            Layout.fillWidth: true
                            spacing: 6
                            Text {
                                text: row.date
                                font.family: KitPalette.fontFamily
                                font.pixelSize: 10
                                font.weight: Font.Medium
                                color: "#B8860B"
                            }
                            Text {
                                width: parent.width
                                elide: Text.ElideRight
                                text: row.description
                                font.family: KitPalette.fontFamily
                                font.pixelSize: 14
                                font.weight: Font.Medium
                                color: KitPalette.onSurface
                            }
                        }
                        Text {
                            text: row.incoming ? "\ue5d8" : "\ue5db"
                            font.family: "Material Icons"
                            font.pixelSize: 16
                            color: row.incoming ? "#4CAF50" : KitPalette.error
                        }
                        Text {
                            objectName: "goldTransactionAmount_" + row.index
                            text: row.amountText + " " + row.unit
                            font.family: KitPalette.fontFamily
                            font.pixelSize: 15
                            color: row.incoming ? "#4CAF50" : KitPalette.error
                        }
                    }
                    Rectangle {
                        visible: row.counterParty !== ""
                        x: 16
                        width: parent.width - 32
                        height: 22
                        radius: 8
                        color: KitPalette.surfaceContainerHigh
                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            x: 8
                            spacing: 6
                            Text {
                                text: row.counterLabel
                                font.family: KitPalette.fontFamily
                                font.pixelSize: 10
                                color: KitPalette.onSurface
                            }
                            Rectangle { width: 1; height: 12; color: KitPalette.divider }
                            Text {
                                text: row.counterParty
                                font.family: KitPalette.fontFamily
                                font.pixelSize: 10
                                color: "#4CAF50"
                            }
                        }
                    }
                }
            }
        }
    }
}
