pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui
import Zivra.Gold

// The Feeds tab: the gold news by day, pulled down to refresh and up for
// more, under the disclaimer panel until it is accepted.
Item {
    id: feed

    required property GoldNewsController controller

    objectName: "goldNewsFeedPage"

    PageStateView {
        anchors.fill: parent
        pageState: feed.controller.pageState
        online: App.controller.networkStatus
        errorText: feed.controller.errorText !== "" ? feed.controller.errorText : qsTr("Unknown error")
        retryOnError: true
        emptyText: qsTr("No data available right now!")
        onRetry: feed.controller.reload()
        content: PullToRefreshList {
            id: days
            objectName: "goldNewsList"
            spacing: 8
            model: feed.controller
            refreshStatus: feed.controller.refreshStatus
            loadStatus: feed.controller.loadStatus
            onRefreshRequested: feed.controller.refresh()
            onLoadMoreRequested: feed.controller.loadMore()
            headerContent: Rectangle {
                width: days.width
                height: 60
                color: Qt.rgba(0.85, 0.65, 0.13, 0.2)
                Text {
                    anchors.centerIn: parent
                    width: parent.width - 32
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    text: qsTr("news_disclaimer")
                    font.family: KitPalette.fontFamily
                    font.pixelSize: 12
                    color: KitPalette.onSurface
                }
            }
            delegate: Column {
                id: day
                required property int index
                required property string dayText
                required property int count
                required property var news
                width: Math.min(days.width, 900)
                x: (days.width - width) / 2
                spacing: 8
                LabelValueRow {
                    objectName: "goldNewsDay_" + day.index
                    x: 8
                    width: parent.width - 16
                    label: day.dayText
                    value: String(day.count)
                }
                Repeater {
                    model: day.news
                    delegate: GoldNewsCard {
                        id: newsCard
                        required property var modelData
                        required property int index
                        objectName: "goldNewsCard_" + day.index + "_" + newsCard.index
                        x: 8
                        width: day.width - 16
                        title: newsCard.modelData.title
                        description: newsCard.modelData.description
                        image: newsCard.modelData.image
                        dateText: newsCard.modelData.dateText
                        onTapped: feed.controller.openNews(newsCard.modelData)
                    }
                }
            }
        }
    }

    GoldDisclaimerPanel {
        name: "goldFeedDisclaimer"
        anchors.fill: parent
        disclaimer: feed.controller.disclaimer
    }
}
