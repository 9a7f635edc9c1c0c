pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Material
import Zivra.Ui
import Zivra.Gold

// "Gold price chart": the legend and the buy-and-sell toggle, the five
// period buttons and the chart of the period (its loading and empty states).
Rectangle {
    id: card

    required property GoldChartSection section

    objectName: "goldPriceChartCard"
    implicitHeight: column.implicitHeight
    radius: 20
    color: KitPalette.surface
    border.color: Qt.rgba(0.996, 0.875, 0.635, 1)
    clip: true

    Column {
        id: column
        width: parent.width

        Rectangle {
            width: parent.width
            height: header.implicitHeight + 16
            radius: 20
            color: Qt.rgba(0.996, 0.875, 0.635, 0.6)
            RowLayout {
                id: header
                x: 16
                y: 8
                width: parent.width - 32
                Column {
                    Layout.fillWidth: true
                    spacing: 4
                    Text {
                        text: qsTr("Gold price chart")
                        font.family: KitPalette.fontFamily
                        font.pixelSize: 15
                        font.bold: true
                        color: "#B8860B"
                    }
                    Row {
                        spacing: 12
                        Repeater {
                            model: card.section.showBuySell ? [qsTr("Buy price"), qsTr("Sell price")] : [qsTr("Average")]
                            delegate: Row {
                                id: legend
                                required property string modelData
                                required property int index
                                spacing: 4
                                Rectangle {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 10
                                    height: 10
                                    radius: 5
                                    color: card.section.showBuySell ? (legend.index === 0 ? "#4CAF50" : KitPalette.error) : "#DAA520"
                                }
                                Text {
                                    objectName: "goldChartLegend_" + legend.index
                                    text: legend.modelData
                                    font.family: KitPalette.fontFamily
                                    font.pixelSize: 12
                                    color: KitPalette.onSurface
                                }
                            }
                        }
                    }
                }
                RoundButton {
                    objectName: "goldChartMode"
                    implicitWidth: 36
                    implicitHeight: 36
                    flat: true
                    contentItem: Text {
                        text: card.section.showBuySell ? "\ue6e1" : "\ue8e5"
                        font.family: "Material Icons"
                        font.pixelSize: 14
                        color: "#B8860B"
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: card.section.toggleBuySell()
                }
            }
        }

        Rectangle {
            x: 8
            width: parent.width - 16
            height: 40
            radius: 11
            color: Qt.rgba(0.996, 0.875, 0.635, 0.25)
            Row {
                id: periods
                anchors.centerIn: parent
                Repeater {
                    model: card.section.periodNames
                    delegate: AbstractButton {
                        id: periodButton
                        required property string modelData
                        required property int index
                        objectName: "goldPeriod_" + periodButton.index
                        width: (card.width - 16) / 5 - 2
                        height: 32
                        checkable: false
                        checked: card.section.period === periodButton.index
                        background: Rectangle {
                            radius: 20
                            color: periodButton.checked ? Qt.rgba(1, 0.84, 0, 0.2) : "transparent"
                        }
                        contentItem: Text {
                            text: periodButton.modelData.toUpperCase()
                            font.family: KitPalette.fontFamily
                            font.pixelSize: 12
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: periodButton.checked ? "#DAA520" : KitPalette.onSurface
                        }
                        onClicked: card.section.changePeriod(periodButton.index)
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: width / 1.23
            BusyIndicator {
                objectName: "goldChartLoading"
                anchors.centerIn: parent
                visible: card.section.chartLoading
                running: visible
                Material.accent: "#FFD700"
            }
            Text {
                objectName: "goldChartEmpty"
                anchors.centerIn: parent
                visible: !card.section.chartLoading && !card.section.hasPrices
                text: qsTr("No data found in this period!")
                font.family: KitPalette.fontFamily
                font.pixelSize: 14
                color: KitPalette.onSurfaceVariant
            }
            GoldLineChartView {
                objectName: "goldPriceChart"
                anchors.fill: parent
                anchors.margins: 8
                visible: !card.section.chartLoading && card.section.hasPrices
                chart: card.section.priceChart
                band: card.section.showBuySell
                colors: card.section.showBuySell ? ["#4CAF50", KitPalette.error] : ["#DAA520"]
            }
        }
    }
}
