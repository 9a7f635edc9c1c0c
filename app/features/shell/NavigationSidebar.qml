pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Shell

// The navigation column beside the pages in wide windows: header tools, the
// clock, Home and the home's sections, then the Account group and Settings.
Rectangle {
    id: sidebar

    readonly property NavigationSidebarController controller: App.globalController("NavigationSidebarController") as NavigationSidebarController
    readonly property bool expanded: controller !== null && controller.expanded

    objectName: "navigationSidebar"
    color: KitPalette.surface

    // The line along the edge that faces the page.
    Rectangle {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        width: 3
        color: KitPalette.dark ? Qt.darker(KitPalette.outline, 2.5) : KitPalette.outline
        opacity: 0.35
    }

    component ToolGlyph: ToolButton {
        property string glyph
        font.family: "MaterialIcons"
        font.pixelSize: 22
        text: glyph
    }

    Flickable {
        id: scroller
        objectName: "sidebarScroller"
        anchors.fill: parent
        anchors.rightMargin: 3
        contentHeight: Math.max(column.implicitHeight, height)
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            width: scroller.width
            height: Math.max(implicitHeight, scroller.height)
            spacing: 4

            // Header: one row when expanded, a column when collapsed.
            GridLayout {
                Layout.fillWidth: true
                Layout.margins: 6
                flow: sidebar.expanded ? GridLayout.LeftToRight : GridLayout.TopToBottom
                columns: sidebar.expanded ? 5 : 1
                columnSpacing: 0
                rowSpacing: 0

                ToolGlyph {
                    objectName: "sidebarToggle"
                    glyph: "\ue9bd"
                    Layout.alignment: Qt.AlignHCenter
                    rotation: sidebar.expanded ? 0 : 180
                    Behavior on rotation { NumberAnimation { duration: 300 } }
                    onClicked: sidebar.controller.toggleExpanded()
                }
                Item {
                    visible: sidebar.expanded
                    Layout.fillWidth: true
                }
                ToolGlyph {
                    objectName: "sidebarSearch"
                    glyph: "\ue8b6"
                    Layout.alignment: Qt.AlignHCenter
                    onClicked: sidebar.controller.openSearch()
                }
                // The bell's cell stays in the grid (empty while notifications
                // are off): an item hidden and shown again left the grid's
                // flow behind when the sidebar folded.
                Item {
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: bell.visible ? bell.implicitWidth : 0
                    implicitHeight: bell.visible ? bell.implicitHeight : 0
                    NotificationBell {
                        id: bell
                        anchors.fill: parent
                        visible: sidebar.controller !== null && sidebar.controller.notificationsEnabled
                        count: sidebar.controller !== null ? sidebar.controller.notificationCount : 0
                        onTapped: sidebar.controller.tapBell()
                    }
                }
                ToolGlyph {
                    objectName: "sidebarLogout"
                    visible: sidebar.controller !== null && sidebar.controller.authenticated
                    glyph: "\ue9ba"
                    Layout.alignment: Qt.AlignHCenter
                    onClicked: sidebar.controller.logout()
                }
            }

            SidebarClock {
                objectName: "sidebarClock"
                visible: sidebar.expanded
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.bottomMargin: 8
                lines: sidebar.controller ? sidebar.controller.clockLines : []
            }

            BusyIndicator {
                objectName: "sidebarBusy"
                visible: sidebar.controller !== null && sidebar.controller.busy
                running: visible
                Layout.alignment: Qt.AlignHCenter
            }

            // The home's help entries, only while expanded.
            Flow {
                visible: sidebar.expanded && sidebar.controller !== null && !sidebar.controller.busy
                         && sidebar.controller.helpItems.count > 0
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                spacing: 6
                Repeater {
                    model: sidebar.controller ? sidebar.controller.helpItems : null
                    delegate: RoundedTapArea {
                        id: help
                        required property string icon
                        required property int index
                        objectName: "sidebarHelp_" + index
                        width: 50
                        height: 50
                        cornerRadius: 25
                        ServiceIcon {
                            anchors.centerIn: parent
                            width: 26
                            height: 26
                            iconText: help.icon
                            glyphColor: KitPalette.primary
                        }
                        onTapped: {
                            const at = index
                            Qt.callLater(() => sidebar.controller.activateHelpItem(at))
                        }
                    }
                }
            }

            Repeater {
                model: sidebar.controller && !sidebar.controller.busy ? sidebar.controller.rows : null
                delegate: entry
            }

            Item {
                Layout.fillHeight: true
            }

            Repeater {
                model: sidebar.controller ? sidebar.controller.bottomRows : null
                delegate: entry
            }
            Item {
                Layout.preferredHeight: 8
            }
        }
    }

    Component {
        id: entry
        SidebarTile {
            id: tile
            required property string key
            required property string kind
            required property string icon
            required property string tag
            required property bool fixed
            required title
            required highlighted
            required depth
            required open
            objectName: "sidebarEntry_" + (fixed ? tag : key)
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            iconText: icon
            group: kind === "group"
            expanded: sidebar.expanded
            // After the tap's own handling: the rows (this one too) are rebuilt.
            onTapped: {
                const key = tile.key
                Qt.callLater(() => sidebar.controller.activate(key))
            }
        }
    }
}
