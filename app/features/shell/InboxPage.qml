// Not bound: the list is the content component the page state view loads.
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
        content: ListView {
            id: list
            objectName: "inboxList"
            clip: true
            model: page.controller ? page.controller.rows : []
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
                        text: page.controller ? page.controller.dayCount(dayHeader.section) : 0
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
    }

    footer: Rectangle {
        implicitHeight: 64
        color: KitPalette.surface
        Rectangle { anchors.top: parent.top; width: parent.width; height: 1; color: KitPalette.outline }
        Row {
            anchors.centerIn: parent
            spacing: 4
            Repeater {
                // By count, so a segment stays the same item while its badge changes.
                model: page.controller ? page.controller.tabs.length : 0
                delegate: Button {
                    id: segment
                    required property int index
                    readonly property var modelData: page.controller ? page.controller.tabs[index] : ({})
                    objectName: "inboxTab_" + index
                    flat: true
                    checkable: false
                    readonly property bool selected: page.controller.selectedIndex === index
                    Material.background: selected && page.controller.status !== PageState.Loading
                                         ? KitPalette.primaryContainer : "transparent"
                    contentItem: Row {
                        spacing: 0
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: segment.modelData.label + "  "
                            color: KitPalette.onSurface
                        }
                        Rectangle {
                            objectName: "inboxBadge_" + segment.index
                            anchors.verticalCenter: parent.verticalCenter
                            visible: segment.modelData.count > 0
                            width: Math.max(20, children[0].implicitWidth + 8)
                            height: 20
                            radius: 10
                            color: KitPalette.error
                            Label {
                                objectName: "inboxBadgeText_" + segment.index
                                anchors.centerIn: parent
                                text: segment.modelData.count
                                color: "white"
                                font.pixelSize: 11
                            }
                            Behavior on width { NumberAnimation { duration: 500 } }
                        }
                    }
                    onClicked: page.controller.selectInboxTab(index)
                }
            }
        }
    }
}
