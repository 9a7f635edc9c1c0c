pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui
import Zivra.Gold

// The Home tab's "Score chart": the totals on a light gold band; a tap
// opens the charts page.
Item {
    id: card

    required property GoldChartSection section
    signal tapped()

    objectName: "goldScoreSummary"
    implicitHeight: column.implicitHeight + 2

    Rectangle { width: parent.width; height: 1; color: Qt.rgba(0.72, 0.53, 0.04, 0.3) }
    Rectangle {
        x: 16
        y: 1
        width: parent.width - 32
        height: column.implicitHeight
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(0.996, 0.875, 0.635, 0.5) }
            GradientStop { position: 1; color: Qt.rgba(0.996, 0.875, 0.635, 0.15) }
        }
        Column {
            id: column
            width: parent.width
            topPadding: 8
            bottomPadding: 8
            spacing: 4
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 6
                Text {
                    text: qsTr("Score chart")
                    font.family: KitPalette.fontFamily
                    font.pixelSize: 15
                    font.bold: true
                    color: "#B8860B"
                }
                Text {
                    id: info
                    objectName: "goldScoreInfo"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "\ue88e"
                    font.family: "Material Icons"
                    font.pixelSize: 18
                    color: "#B8860B"
                    ToolTip.visible: infoTap.pressed || infoTimer.running
                    ToolTip.text: qsTr("This chart is to measure your performance in buying and selling operations only, and the values in it are estimates and change according to today's selling prices.")
                    Timer { id: infoTimer; interval: 3000 }
                    TapHandler { id: infoTap; onTapped: infoTimer.restart() }
                }
            }
            GoldScoreChips {
                anchors.horizontalCenter: parent.horizontalCenter
                section: card.section
            }
        }
    }
    Rectangle { y: column.implicitHeight + 1; width: parent.width; height: 1; color: Qt.rgba(0.72, 0.53, 0.04, 0.3) }
    TapHandler { onTapped: card.tapped() }
}
