pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui
import Zivra.Gold

// The charts page's "Score chart": the totals, the plot of the customer's
// trades against today's price, and the note that the values are estimates.
Rectangle {
    id: card

    required property GoldChartSection section
    // The window's width decides the plot's height.
    property real windowWidth: width

    objectName: "goldScoreChart"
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
            height: head.implicitHeight + 16
            radius: 20
            color: Qt.rgba(0.996, 0.875, 0.635, 0.4)
            Row {
                id: head
                x: 16
                y: 8
                width: parent.width - 32
                Column {
                    width: parent.width - 24
                    Text {
                        width: parent.width
                        text: qsTr("Score chart")
                        font.family: KitPalette.fontFamily
                        font.pixelSize: 15
                        font.bold: true
                        color: "#B8860B"
                    }
                    GoldScoreChips { section: card.section }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "\ue6e1"
                    font.family: "Material Icons"
                    font.pixelSize: 22
                    color: "#B8860B"
                }
            }
        }
        Item {
            width: parent.width
            height: GoldLayout.scorePlotHeight(card.windowWidth) + 10
            BusyIndicator {
                anchors.centerIn: parent
                visible: card.section.loading
                running: visible
                Material.accent: "#FFD700"
            }
            Text {
                anchors.centerIn: parent
                visible: !card.section.loading && card.section.scoreChart.empty
                text: qsTr("No activity found for this account!")
                font.family: KitPalette.fontFamily
                color: KitPalette.onSurfaceVariant
            }
            GoldLineChartView {
                objectName: "goldScorePlot"
                x: 8
                width: parent.width - 16
                height: parent.height - 10
                visible: !card.section.loading && !card.section.scoreChart.empty
                chart: card.section.scoreChart
                colors: ["#DAA520"]
                lineWidth: 3
                leftReserve: 0
                bottomReserve: 28
                labelSize: 13
            }
        }
        Rectangle { width: parent.width; height: 1; color: Qt.rgba(0.72, 0.53, 0.04, 0.3) }
        Row {
            width: parent.width
            padding: 8
            leftPadding: 16
            rightPadding: 16
            spacing: 16
            Text {
                text: "\ue88e"
                font.family: "Material Icons"
                font.pixelSize: 18
                color: "#B8860B"
            }
            Text {
                width: parent.width - 32 - 34
                wrapMode: Text.Wrap
                text: qsTr("This chart is to measure your performance in buying and selling operations only, and the values in it are estimates and change according to today's selling prices.")
                font.family: KitPalette.fontFamily
                font.pixelSize: 12
                color: "#B8860B"
            }
        }
    }
}
