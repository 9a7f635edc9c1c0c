// Not bound: Qt 6.4's ListView makes its footer in a context of its own,
// which a component bound to its file refuses; the tab bar is bound in a
// file of its own.
import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Shell

// "/app/profile/notifications": the customer's alerts, notifications and
// mails, a tab per box, grouped by day.
Page {
    id: page

    property RouteRecord route
    required property InboxController controller

    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        PageHeader {
            anchors.fill: parent
            route: page.route
            title: page.controller ? page.controller.title : ""
            onBack: App.router.back()
            ToolButton {
                objectName: "composeMailButton"
                visible: page.controller && page.controller.composeShown
                text: {
                    const label = qsTr("compose mail")
                    return label.charAt(0).toUpperCase() + label.slice(1).toLowerCase()
                }
                onClicked: page.controller.composeMail()
            }
        }
    }

    PageStateView {
        anchors.fill: parent
        pageState: page.controller ? page.controller.status : PageState.Loading
        online: App.controller.networkStatus
        // qmllint disable unqualified
        content: Item {
            ListView {
                id: list
                objectName: "inboxList"
                anchors.fill: parent
                clip: true
                model: page.controller.rows
                // Each card draws its own day's heading (see the card); the
                // list tells the rows which row is at the top, for the
                // heading pinned there.
                delegate: InboxMessageCard {
                    width: ListView.view.width
                    leftToRight: page.controller.leftToRight
                    onMailDetails: (index) => page.controller.openMailDetails(index)
                    onShow: (index) => page.controller.openNotification(index)
                }
                footer: LoadMoreFooter {
                    width: ListView.view.width
                    loadStatus: page.controller ? page.controller.footerStatus : ListLoadStatus.Idle
                }
                function reportTopRow() {
                    page.controller.rows.topRow = list.indexAt(list.width / 2, list.contentY + 1)
                }
                onContentYChanged: reportTopRow()
                onCountChanged: reportTopRow()
                onContentHeightChanged: reportTopRow()
                Component.onCompleted: reportTopRow()
                // Pulling up past the last message asks for the next page.
                onAtYEndChanged: if (atYEnd && contentHeight > height) page.controller.loadMoreMessages()
            }
            // The top row's day, pinned once the list has moved off its
            // first heading.
            InboxDayHeading {
                objectName: "inboxPinnedDayHeading"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                z: 2
                pinned: true
                visible: list.count > 0 && list.contentY > list.originY
                title: page.controller.rows.pinnedDay
                count: page.controller.rows.pinnedCount
            }
        }
        // qmllint enable unqualified
    }

    footer: InboxTabBar {
        controller: page.controller
    }
}
