// Not bound: Qt 6.4's ListView makes its section delegates in a context of
// their own, which a component bound to its file refuses; the tab bar is
// bound in a file of its own.
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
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

    header: ToolBar {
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
        content: ListView {
            id: list
            objectName: "inboxList"
            clip: true
            model: page.controller.rows
            section.property: "day"
            section.labelPositioning: ViewSection.InlineLabels | ViewSection.CurrentLabelAtStart
            section.delegate: Rectangle {
                id: dayHeader
                required property string section
                width: ListView.view.width
                height: 40
                // A pinned header takes a deeper tint than one in the flow.
                color: y <= list.contentY + 1 ? KitPalette.surfaceVariant : KitPalette.background
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    Label {
                        objectName: "inboxDayTitle"
                        Layout.fillWidth: true
                        text: dayHeader.section
                        font.bold: true
                        elide: Text.ElideRight
                    }
                    Label {
                        text: page.controller.rows.dayCounts[dayHeader.section] ?? 0
                        font.bold: true
                    }
                }
            }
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
            // Pulling up past the last message asks for the next page.
            onAtYEndChanged: if (atYEnd && contentHeight > height) page.controller.loadMoreMessages()
        }
        // qmllint enable unqualified
    }

    footer: InboxTabBar {
        controller: page.controller
    }
}
