pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Gifts

// "/app/gift": requested, person and group gifts in three tabs, each a
// history made when it is first shown; the add button opens the tab's form.
Page {
    id: page

    property RouteRecord route
    required property GiftsController controller
    property bool standalone
    readonly property color accent: page.controller.goldMode ? GiftColours.gold : KitPalette.primary

    objectName: "giftsPage"
    background: Rectangle { color: KitPalette.background }

    onWidthChanged: if (page.controller) page.controller.onMetricsChanged()
    onHeightChanged: if (page.controller) page.controller.onMetricsChanged()

    header: KitToolBar {
        // Dark gold with white ink for a gold account's gifts.
        background: Rectangle { color: page.controller.goldMode ? GiftColours.gold : KitPalette.surface }
        ControllerPageHeader {
            anchors.fill: parent
            ink: page.controller.goldMode ? "white" : KitPalette.onSurface
            title: qsTr("Gift")
            onBack: App.router.back()
        }
    }

    PageStateView {
        anchors.fill: parent
        pageState: page.controller.pageState
        online: App.controller.networkStatus
        content: ColumnLayout {
            spacing: 0
            Material.accent: page.accent
            TabBar {
                id: tabs
                objectName: "giftTabs"
                Layout.fillWidth: true
                currentIndex: page.controller.selectedTab
                onCurrentIndexChanged: page.controller.selectedTab = currentIndex
                Repeater {
                    model: [
                        { text: qsTr("Request gift"), icon: "request_icon.svg" },
                        { text: qsTr("Person gift"), icon: "send_icon.svg" },
                        { text: qsTr("Group gift"), icon: "send_group_icon.svg" }
                    ]
                    delegate: TabButton {
                        id: tab
                        required property var modelData
                        required property int index
                        objectName: "giftTab_" + tab.index
                        readonly property bool chosen: tabs.currentIndex === tab.index
                        implicitHeight: 76
                        contentItem: Column {
                            spacing: 2
                            Image {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 40
                                height: 40
                                sourceSize.width: 40
                                sourceSize.height: 40
                                source: App.tintedAssetUrl("packages/zivra/assets/images/gifts/" + tab.modelData.icon,
                                                           tab.chosen ? page.accent : "#616161")
                            }
                            Text {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                elide: Text.ElideRight
                                text: tab.modelData.text
                                font.family: KitPalette.fontFamily
                                color: tab.chosen ? page.accent : KitPalette.withAlpha(KitPalette.onSurface, 0.7)
                            }
                        }
                    }
                }
            }
            StackLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                currentIndex: tabs.currentIndex
                RequestedGiftHistoryView {
                    controller: page.controller
                    list: page.controller.requestedList
                    accent: page.accent
                }
                SentGiftsHistoryView {
                    controller: page.controller
                    list: page.controller.personList
                    groups: false
                    accent: page.accent
                }
                SentGiftsHistoryView {
                    controller: page.controller
                    list: page.controller.groupList
                    groups: true
                    accent: page.accent
                }
            }
        }
    }

    RoundButton {
        objectName: "giftAddButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        width: 56
        height: 56
        background: Rectangle { radius: 28; color: page.accent }
        contentItem: KitIcon { glyph: "\ue145"; color: "white"; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
        onClicked: page.controller.openNewGift()
    }
}
