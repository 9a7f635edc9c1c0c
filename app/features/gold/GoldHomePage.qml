pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui
import Zivra.Gold

// The gold tabs page: the open-account prompt and the account carousel
// above the tab bar, then the Home or the History tab.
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
                        width: Math.min(parent.width - 32, 480)
                        currentIndex: home.controller.tabIndex
                        Material.accent: "#B8860B"
                        TabButton {
                            objectName: "goldHomeTabButton"
                            id: tab0
                            text: qsTr("Home")
                            font.family: KitPalette.fontFamily
                            contentItem: Row {
                                spacing: 8
                                Text {
                                    text: "\ue88a"
                                    font.family: "Material Icons"
                                    font.pixelSize: 20
                                    color: tab0.checked ? "#B8860B" : KitPalette.onSurfaceVariant
                                }
                                Text {
                                    text: tab0.text
                                    font.family: KitPalette.fontFamily
                                    font.pixelSize: 15
                                    color: tab0.checked ? "#B8860B" : KitPalette.onSurfaceVariant
                                }
                            }
                            onClicked: home.controller.tabIndex = 0
                        }
                        TabButton {
                            objectName: "goldHistoryTabButton"
                            id: tab1
                            text: qsTr("History")
                            font.family: KitPalette.fontFamily
                            contentItem: Row {
                                spacing: 8
                                Text {
                                    text: "\ue889"
                                    font.family: "Material Icons"
                                    font.pixelSize: 20
                                    color: tab1.checked ? "#B8860B" : KitPalette.onSurfaceVariant
                                }
                                Text {
                                    text: tab1.text
                                    font.family: KitPalette.fontFamily
                                    font.pixelSize: 15
                                    color: tab1.checked ? "#B8860B" : KitPalette.onSurfaceVariant
                                }
                            }
                            onClicked: home.controller.tabIndex = 1
                        }
                    }
                }
                GoldHomeTab {
                    visible: home.controller.tabIndex === 0
                    width: parent.width
                    controller: home.controller.dashboard
                }
                Item {
                    id: historyTab
                    visible: home.controller.tabIndex === 1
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
