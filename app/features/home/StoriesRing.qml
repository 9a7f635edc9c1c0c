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

    required property ServiceItemsModel entries
    // The dashboard's controller: the status story's avatar needs it.
    property HomeController home: null
    signal opened(int handle)

    // The entries go before the view when the sections are rebuilt.
    readonly property int count: entries ? entries.count : 0

    implicitHeight: flow.height + 16

    Flow {
        id: flow
        y: 8
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, ring.count * (48 + spacing) + 12)
        spacing: HomeLayout.storyBubbleGap(ring.width, ring.count)
        Repeater {
            model: ring.entries
            delegate: Item {
                id: entry
                required property bool status
                required property string tag
                required property string icon
                required property int handle
                readonly property bool statusShown: entry.status && ring.home !== null
                width: entry.statusShown ? 60 : 48
                height: width
                StoriesViewer {
                    visible: entry.statusShown
                    enabled: entry.statusShown
                    controller: ring.home
                    icon: entry.statusShown ? entry.icon : ""
                }
                Rectangle {
                    visible: !entry.statusShown
                    objectName: entry.statusShown ? "" : "story_" + entry.tag
                    width: 48
                    height: 48
                    radius: 24
                    color: KitPalette.primaryContainer
                    border.width: 1
                    border.color: KitPalette.primary
                    ServiceIcon {
                        anchors.centerIn: parent
                        iconText: entry.statusShown ? "" : entry.icon
                        glyphColor: KitPalette.primary
                        glyphSize: 30
                        imageSize: 30
                    }
                    TapHandler { enabled: !entry.statusShown; onTapped: ring.opened(entry.handle) }
                }
            }
        }
    }
}
