pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Home

// The stories as bubbles in a centred wrap; a tap opens the story's item.
Item {
    id: ring

    required property var section
    property var itemsOf: () => []
    signal opened(int handle)

    readonly property var entries: itemsOf()

    implicitHeight: flow.height + 16

    Flow {
        id: flow
        y: 8
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, ring.entries.length * (48 + spacing))
        spacing: HomeLayout.storyBubbleGap(ring.width, ring.entries.length)
        Repeater {
            model: ring.entries
            delegate: Rectangle {
                id: bubble
                required property var modelData
                objectName: "story_" + modelData.tag
                width: 48
                height: 48
                radius: 24
                color: App.theme.primaryContainer
                border.width: 1
                border.color: App.theme.primary
                ServiceIcon {
                    anchors.centerIn: parent
                    iconText: bubble.modelData.icon
                    glyphColor: App.theme.primary
                    glyphSize: 30
                    imageSize: 30
                }
                TapHandler { onTapped: ring.opened(bubble.modelData.handle) }
            }
        }
    }
}
