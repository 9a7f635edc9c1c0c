pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui

// A list of panels with a header row and a body that shows while the panel
// is expanded. The owner keeps the expanded flags and flips them on
// expansionRequested; the group only draws them.
Column {
    id: group

    // One flag per panel.
    property var expanded: []
    // The whole header row is the tap target; otherwise only the expand icon.
    property bool tapOnHeader: false
    // Delegates receive `index` and `expanded`.
    property Component header
    property Component body
    property color dividerColor: KitPalette.divider
    property color background: KitPalette.card

    signal expansionRequested(int index, bool expanded)

    Repeater {
        model: (group.expanded ?? []).length

        delegate: Column {
            id: panel

            required property int index
            readonly property bool open: group.expanded[panel.index] === true

            width: group.width
            topPadding: LayoutRules.expansionGapBefore(group.expanded, panel.index)

            Rectangle {
                visible: panel.index > 0 && panel.topPadding === 0
                width: panel.width
                height: 1
                color: group.dividerColor
            }
            Rectangle {
                width: panel.width
                height: headerRow.height + (bodyLoader.item ? bodyLoader.height : 0)
                color: group.background

                Item {
                    id: headerRow
                    width: parent.width
                    height: Math.max(48, headerLoader.implicitHeight)

                    ComponentHost {
                        id: headerLoader
                        fillsWidth: true
                        anchors.left: parent.left
                        anchors.right: expandIcon.left
                        anchors.verticalCenter: parent.verticalCenter
                        sourceComponent: group.header
                        onLoaded: {
                            const item = headerLoader.item
                            if (item.index !== undefined)
                                item.index = Qt.binding(() => panel.index)
                            if (item.expanded !== undefined)
                                item.expanded = Qt.binding(() => panel.open)
                        }
                    }
                    ToolButton {
                        id: expandIcon
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        width: 56
                        height: 56
                        enabled: !group.tapOnHeader
                        focusPolicy: Qt.NoFocus
                        Accessible.name: (qsTr(panel.open ? "Collapse" : "Expand"))
                        contentItem: KitIcon {
                            glyph: "\ue5cf"
                            rotation: panel.open ? 180 : 0
                            Behavior on rotation { NumberAnimation { duration: 200 } }
                        }
                        onClicked: group.expansionRequested(panel.index, panel.open)
                    }
                    TapHandler {
                        enabled: group.tapOnHeader
                        onTapped: group.expansionRequested(panel.index, panel.open)
                    }
                }
                ComponentHost {
                    id: bodyLoader
                    y: headerRow.height
                    width: parent.width
                    fillsWidth: true
                    active: panel.open
                    visible: bodyLoader.active
                    sourceComponent: group.body
                    opacity: 0
                    onLoaded: {
                        const item = bodyLoader.item
                        if (item.index !== undefined)
                            item.index = Qt.binding(() => panel.index)
                        fade.restart()
                    }
                    NumberAnimation { id: fade; target: bodyLoader; property: "opacity"; from: 0; to: 1; duration: 200 }
                }
            }
        }
    }
}
