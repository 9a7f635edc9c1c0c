pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui
import Zivra.Gold

// The gold platform of a customer without gold: the karats with their
// prices, the services and bars that lead to the feature sheet, the news
// and the price chart; in the terms stage the terms and their bar.
Item {
    id: showcase

    required property GoldShowcaseController controller

    objectName: "goldShowcasePage"

    PageStateView {
        id: body
        anchors.fill: parent
        anchors.bottomMargin: terms.visible ? terms.height : 0
        pageState: showcase.controller.status
        online: App.controller.networkStatus
        errorText: showcase.controller.errorText
        retryOnError: true
        onRetry: showcase.controller.retry()
        content: Flickable {
            id: scroller
            objectName: "goldShowcaseScroll"
            clip: true
            contentWidth: width
            contentHeight: column.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: column
                width: Math.min(scroller.width, 900)
                x: (scroller.width - width) / 2
                spacing: 0

                Item { width: 1; height: 16 }
                GoldTypeCarousel {
                    width: parent.width
                    controller: showcase.controller
                }
                GoldServicesRow {
                    width: parent.width
                    services: showcase.controller.services
                    onTapped: showcase.controller.showGoldAccountOffer()
                }
                Item { width: 1; height: 24 }
                GoldLevelsCard {
                    width: parent.width
                    bars: showcase.controller.bars
                    onTapped: showcase.controller.showGoldAccountOffer()
                }
                Item { width: 1; height: showcase.controller.news.count > 0 ? 24 : 0 }
                GoldNewsCarousel {
                    visible: showcase.controller.news.count > 0
                    x: 16
                    width: parent.width - 32
                    news: showcase.controller.news
                    disclaimer: showcase.controller.disclaimer
                    position: showcase.controller.newsPosition
                    onPositionMoved: position => showcase.controller.newsPosition = position
                    onOpened: row => showcase.controller.openNews(row)
                }
                Item { width: 1; height: 16 }
                GoldPriceChartCard {
                    x: 16
                    width: parent.width - 32
                    section: showcase.controller.charts
                }
                Item { width: 1; height: 16 }
            }
        }
        emptyView: Flickable {
            id: termsScroller
            objectName: "goldTermsStage"
            clip: true
            contentWidth: width
            contentHeight: termsColumn.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            Column {
                id: termsColumn
                width: Math.min(termsScroller.width, 900) - 32
                x: (termsScroller.width - width) / 2
                topPadding: 16
                spacing: 16
                Rectangle {
                    width: parent.width
                    height: intro.implicitHeight + 32
                    radius: 12
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: "#FFD700" }
                        GradientStop { position: 1; color: "#B8860B" }
                    }
                    Text {
                        id: intro
                        anchors.centerIn: parent
                        width: parent.width - 32
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: qsTr("You don't have a gold account, to continue you need to accept term & condition to open the required account.")
                        font.family: KitPalette.fontFamily
                        font.pixelSize: 14
                        color: Qt.rgba(0, 0, 0, 0.8)
                    }
                }
                Text {
                    objectName: "goldTermsText"
                    x: 8
                    width: parent.width - 16
                    wrapMode: Text.Wrap
                    text: showcase.controller.termsText
                    font.family: KitPalette.fontFamily
                    font.pixelSize: 14
                    color: KitPalette.onSurface
                }
            }
        }
    }

    GoldTermsBar {
        id: terms
        visible: showcase.controller.showTermsBar && showcase.controller.status !== PageState.Loading
        anchors.bottom: parent.bottom
        width: parent.width
        controller: showcase.controller
    }
}
