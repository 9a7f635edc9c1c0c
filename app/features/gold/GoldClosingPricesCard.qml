pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Material
import Zivra.Ui
import Zivra.Gold

// "Gold closing prices": per period, the dates and the rise or fall of the
// buy price in rials.
Rectangle {
    id: card

    required property GoldListModel rows
    property bool loading: false
    property bool expanded: true
    signal toggled(bool expanded)

    objectName: "goldClosingPrices"
    implicitHeight: column.implicitHeight + 16
    radius: 20
    color: Qt.rgba(0.996, 0.875, 0.635, 0.25)
    border.color: "#FFD700"

    Column {
        id: column
        x: 12
        y: 8
        width: parent.width - 24
        spacing: 8

        RowLayout {
            width: parent.width
            Text {
                Layout.fillWidth: true
                text: qsTr("Gold closing prices")
                font.family: KitPalette.fontFamily
                font.pixelSize: 15
                font.bold: true
                color: "#B8860B"
            }
            Text {
                text: card.expanded ? "\ue5ce" : "\ue5cf"
                font.family: "Material Icons"
                font.pixelSize: 22
                color: "#B8860B"
            }
            TapHandler { onTapped: card.toggled(!card.expanded) }
        }
        BusyIndicator {
            visible: card.expanded && card.loading
            running: visible
            anchors.horizontalCenter: parent.horizontalCenter
            Material.accent: "#FFD700"
        }
        Text {
            visible: card.expanded && !card.loading
            width: parent.width
            wrapMode: Text.Wrap
            text: qsTr("The increased/decreased amount is in local currency YER")
            font.family: KitPalette.fontFamily
            font.pixelSize: 12
            color: KitPalette.onSurface
        }
        Repeater {
            model: card.expanded && !card.loading ? card.rows : null
            delegate: Column {
                id: period
                required property int index
                required property string title
                required property var dates
                required property var directions
                required property var values
                objectName: "goldClosingRow_" + period.index
                width: column.width
                spacing: 2
                Text {
                    width: parent.width
                    text: period.title
                    font.family: KitPalette.fontFamily
                    font.pixelSize: 11
                    color: KitPalette.onSurface
                }
                Row {
                    width: parent.width
                    Repeater {
                        model: period.dates.length
                        delegate: Column {
                            id: cell
                            required property int index
                            width: column.width / Math.max(1, period.dates.length)
                            Rectangle {
                                width: parent.width
                                height: 18
                                color: Qt.rgba(0.72, 0.53, 0.04, 0.12)
                                Text {
                                    anchors.centerIn: parent
                                    width: parent.width - 2
                                    horizontalAlignment: Text.AlignHCenter
                                    elide: Text.ElideRight
                                    text: period.dates[cell.index]
                                    font.family: KitPalette.fontFamily
                                    font.pixelSize: 8
                                    color: KitPalette.onSurface
                                }
                            }
                            Row {
                                anchors.horizontalCenter: parent.horizontalCenter
                                height: 20
                                Text {
                                    visible: period.directions[cell.index] !== 0
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: period.directions[cell.index] > 0 ? "\ue5d8" : "\ue5db"
                                    font.family: "Material Icons"
                                    font.pixelSize: 14
                                    color: period.directions[cell.index] > 0 ? "#4CAF50" : "#F44336"
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: period.values[cell.index]
                                    font.family: KitPalette.fontFamily
                                    font.pixelSize: 8
                                    color: KitPalette.onSurface
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
