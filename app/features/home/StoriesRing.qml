pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Home
import Zivra.Ui

// The stories as bubbles in a centred wrap; a tap opens the story's item.
// The status story (on the dashboard) sits among them with its ring.
Item {
    id: ring

    required property var section
    property var itemsOf: () => []
    // The dashboard's controller: the status story's avatar needs it.
    property HomeController home: null
    signal opened(int handle)

    readonly property var entries: itemsOf()

    implicitHeight: flow.height + 16

    Flow {
        id: flow
        y: 8
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, ring.entries.length * (48 + spacing) + 12)
        spacing: HomeLayout.storyBubbleGap(ring.width, ring.entries.length)
        Repeater {
            model: ring.entries
            delegate: Item {
                id: entry
                required property var modelData
                readonly property bool status: entry.modelData.status === true && ring.home !== null
                width: entry.status ? 60 : 48
                height: width
                StoriesViewer {
                    visible: entry.status
                    enabled: entry.status
                    controller: ring.home
                    icon: entry.status ? entry.modelData.icon : ""
                }
                Rectangle {
                    visible: !entry.status
                    objectName: entry.status ? "" : "story_" + entry.modelData.tag
                    width: 48
                    height: 48
                    radius: 24
                    color: KitPalette.primaryContainer
                    border.width: 1
                    border.color: KitPalette.primary
                    ServiceIcon {
                        anchors.centerIn: parent
                        iconText: entry.status ? "" : entry.modelData.icon
                        glyphColor: KitPalette.primary
                        glyphSize: 30
                        imageSize: 30
                    }
                    TapHandler { enabled: !entry.status; onTapped: ring.opened(entry.modelData.handle) }
                }
            }
        }
    }
}
