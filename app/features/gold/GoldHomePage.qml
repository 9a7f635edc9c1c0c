pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui
import Zivra.Gold

// The gold tabs page: the open-account prompt and the account carousel
// above the tab bar, then the Home, Charts, Feeds or History tab.
Item {
    id: home

    required property GoldTabsController controller

    objectName: "goldHomePage"

    PageStateView {
        anchors.fill: parent
        pageState: home.controller.status
        online: App.controller.networkStatus
        onRetry: home.controller.retry()
        content: Flickable {
            id: scroller
            objectName: "goldHomeScroll"
            clip: true
            contentWidth: width
            contentHeight: column.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: column
                width: scroller.width
                spacing: 0

                Item { width: 1; height: 8 }
                GoldOpenAccountPrompt {
                    objectName: "goldOfferPrompt"
                    visible: home.controller.hasOffer
                    width: parent.width
                    text: home.controller.offerText
                    link: home.controller.offerLink
                    onTapped: home.controller.openOffer()
                }
                Item { width: 1; height: home.controller.hasOffer ? 8 : 0 }
                GoldAccountCarousel {
                    width: parent.width
                    controller: home.controller
                }
                Rectangle {
                    width: parent.width
                    height: 74
                    color: KitPalette.withAlpha(KitPalette.surface, 0.8)
                    TabBar {
                        id: tabs
                        objectName: "goldTabs"
                        anchors.centerIn: parent
                        width: Math.min(parent.width - 16, 560)
                        currentIndex: home.controller.tabIndex
                        Material.accent: "#B8860B"
                        Repeater {
                            model: [
                                { name: "goldHomeTabButton", text: qsTr("Home"), icon: "\ue88a" },
                                { name: "goldChartsTabButton", text: qsTr("Charts"), icon: "\ue6e1" },
                                { name: "goldFeedsTabButton", text: qsTr("Feeds"), icon: KitIcons.goldFeeds },
                                { name: "goldHistoryTabButton", text: qsTr("History"), icon: "\ue889" }
                            ]
                            delegate: TabButton {
                                id: tabButton
                                required property var modelData
                                required property int index
                                objectName: tabButton.modelData.name
                                text: tabButton.modelData.text
                                font.family: KitPalette.fontFamily
                                contentItem: Column {
                                    spacing: 2
                                    Text {
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        text: tabButton.modelData.icon
                                        font.family: "Material Icons"
                                        font.pixelSize: 20
                                        color: tabButton.checked ? "#B8860B" : KitPalette.onSurfaceVariant
                                    }
                                    Text {
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        text: tabButton.text
                                        font.family: KitPalette.fontFamily
                                        font.pixelSize: 13
                                        color: tabButton.checked ? "#B8860B" : KitPalette.onSurfaceVariant
                                    }
                                }
                                onClicked: home.controller.tabIndex = tabButton.index
                            }
                        }
                    }
                }
                GoldHomeTab {
                    visible: home.controller.tabIndex === 0
                    width: parent.width
                    controller: home.controller.dashboard
                }
                // The tabs' views are made in this file's context: they
                // are bound to it.
                ComponentHost {
                    objectName: "goldChartsTab"
                    visible: home.controller.tabIndex === 1
                    active: home.controller.chartsTab !== null
                    width: parent.width
                    height: visible ? implicitHeight : 0
                    fillsWidth: true
                    sourceComponent: GoldChartsView {
                        windowWidth: home.width
                        controller: home.controller.chartsTab
                    }
                }
                ComponentHost {
                    objectName: "goldFeedsTab"
                    visible: home.controller.tabIndex === 2
                    active: home.controller.newsTab !== null
                    width: parent.width
                    height: visible ? scroller.height - 74 : 0
                    fillsWidth: true
                    fillsHeight: true
                    sourceComponent: GoldNewsFeedPage {
                        controller: home.controller.newsTab
                    }
                }
                Item {
                    id: historyTab
                    visible: home.controller.tabIndex === 3
                    width: parent.width
                    height: visible ? scroller.height - 74 : 0
                    // The report is made on the tab's first show.
                    Loader {
                        id: report
                        objectName: "goldHistoryTab"
                        anchors.fill: parent
                        function show() {
                            if (home.controller.historyReport)
                                report.setSource(home.controller.historyView, {
                                    controller: home.controller.historyReport, pageTitle: "", showHeader: false })
                        }
                        Connections {
                            target: home.controller
                            function onHistoryReportChanged() { report.show() }
                        }
                        Component.onCompleted: report.show()
                    }
                }
            }
        }
    }
}
