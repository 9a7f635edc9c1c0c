pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Ui
import Zivra.Gold

// The charts of one account, top to bottom: the score chart (once loaded
// with scores), the closing prices and the price chart.
Item {
    id: view

    required property GoldChartsController controller
    property real windowWidth: width

    objectName: "goldChartsView"
    implicitHeight: column.implicitHeight + 24

    Column {
        id: column
        y: 16
        width: Math.min(view.width, 900) - 32
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 16

        Text {
            objectName: "goldChartsError"
            visible: view.controller.charts.errorText !== ""
            width: parent.width
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            text: view.controller.charts.errorText
            font.family: KitPalette.fontFamily
            color: KitPalette.error
        }
        GoldScoreChartCard {
            visible: view.controller.charts.hasScores
            width: parent.width
            windowWidth: view.windowWidth
            section: view.controller.charts
        }
        GoldClosingPricesCard {
            width: parent.width
            rows: view.controller.charts.closingPrices
            loading: view.controller.charts.loading
            expanded: true
        }
        GoldPriceChartCard {
            width: parent.width
            section: view.controller.charts
        }
    }
}
