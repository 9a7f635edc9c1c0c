pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui
import Zivra.Gold

// The Home tab: prices, services, bars, the news carousel, the score
// summary, the price chart, closing prices and the latest transactions of
// the selected gold account.
Item {
    id: tab

    required property GoldDashboardController controller

    objectName: "goldHomeTab"
    implicitHeight: column.implicitHeight + 24

    Column {
        id: column
        width: Math.min(tab.width, 900)
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 24

        GoldPriceHeader {
            width: parent.width
            controller: tab.controller
        }
        Text {
            objectName: "goldHomeError"
            visible: tab.controller.errorText !== ""
            width: parent.width - 32
            x: 16
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            text: tab.controller.errorText
            font.family: KitPalette.fontFamily
            color: KitPalette.error
        }
        GoldServicesRow {
            width: parent.width
            services: tab.controller.services
            onTapped: index => tab.controller.openGoldService(index)
        }
        GoldLevelsCard {
            width: parent.width
            bars: tab.controller.bars
            onTapped: tab.controller.openLevels()
        }
        GoldNewsCarousel {
            visible: tab.controller.news.count > 0
            x: 16
            width: parent.width - 32
            news: tab.controller.news
            disclaimer: tab.controller.disclaimer
            position: tab.controller.newsPosition
            onPositionMoved: position => tab.controller.newsPosition = position
            onOpened: row => tab.controller.openNews(row)
        }
        GoldScoreSummaryCard {
            visible: tab.controller.charts.hasScores
            width: parent.width
            section: tab.controller.charts
            onTapped: tab.controller.openCharts()
        }
        GoldPriceChartCard {
            x: 16
            width: parent.width - 32
            section: tab.controller.charts
        }
        Item {
            visible: tab.controller.closingPrices.count > 0
            width: parent.width
            implicitHeight: closing.implicitHeight
            GoldClosingPricesCard {
                id: closing
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width - 32
                rows: tab.controller.closingPrices
                loading: tab.controller.loading
                expanded: tab.controller.closingExpanded
                onToggled: expanded => tab.controller.closingExpanded = expanded
            }
        }
        GoldLatestTransactions {
            width: parent.width
            controller: tab.controller
        }
    }

    // While the home loads: a tint over the tab with the gold spinner.
    Rectangle {
        objectName: "goldHomeLoading"
        anchors.fill: parent
        visible: tab.controller.loading
        color: Qt.rgba(0, 0, 0, 0.3)
        BusyIndicator {
            y: 200
            anchors.horizontalCenter: parent.horizontalCenter
            running: parent.visible
            Material.accent: "#FFD700"
        }
        MouseArea { anchors.fill: parent }
    }
}
