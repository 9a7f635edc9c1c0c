pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Ui
import Zivra.Shell

// The inbox's boxes, one segment each with its unread badge.
Rectangle {
    id: bar

    required property InboxController controller

    implicitHeight: 64
    color: KitPalette.surface
    Rectangle { anchors.top: parent.top; width: parent.width; height: 1; color: KitPalette.outline }
    Row {
        anchors.centerIn: parent
        spacing: 4
        Repeater {
            // A badge's change refreshes its segment in place.
            model: bar.controller.tabs
            delegate: KitButton {
                id: segment
                required property int index
                required property string label
                required property int count
                objectName: "inboxTab_" + index
                flat: true
                checkable: false
                readonly property bool selected: bar.controller.selectedIndex === index
                Material.background: selected && bar.controller.status !== PageState.Loading
                                     ? KitPalette.primaryContainer : "transparent"
                contentItem: Row {
                    spacing: 0
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: segment.label + "  "
                        color: KitPalette.onSurface
                    }
                    Rectangle {
                        objectName: "inboxBadge_" + segment.index
                        anchors.verticalCenter: parent.verticalCenter
                        visible: segment.count > 0
                        width: Math.max(20, children[0].implicitWidth + 8)
                        height: 20
                        radius: 10
                        color: KitPalette.error
                        Label {
                            objectName: "inboxBadgeText_" + segment.index
                            anchors.centerIn: parent
                            text: segment.count
                            color: "white"
                            font.pixelSize: 11
                        }
                        Behavior on width { NumberAnimation { duration: 500 } }
                    }
                }
                onClicked: bar.controller.selectInboxTab(index)
            }
        }
    }
}
