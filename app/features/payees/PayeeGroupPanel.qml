pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Payees

// One group of the groups page: its name and badge, and when open an "Add"
// row and its payees.
Rectangle {
    id: panel

    required property int index
    required property int groupIndex
    required property string name
    required property bool expanded
    required property int count
    required property PayeeMembersModel members
    required property PayeeGroupsController controller

    readonly property bool open: panel.expanded

    objectName: "groupPanel_" + panel.index
    height: column.implicitHeight
    radius: 12
    color: KitPalette.surface
    border.color: Qt.rgba(0, 0, 0, 0.08)

    Column {
        id: column
        width: parent.width

        ItemDelegate {
            objectName: "groupHeader_" + panel.index
            width: parent.width
            height: 56
            onClicked: panel.controller.toggleGroup(panel.groupIndex)
            contentItem: RowLayout {
                spacing: 12
                KitIcon { glyph: "\ue7ef"; color: KitPalette.primary; Layout.alignment: Qt.AlignVCenter }
                Label {
                    objectName: "groupName_" + panel.index
                    Layout.alignment: Qt.AlignVCenter
                    // What the icons and the count leave: the count is never cut off.
                    Layout.fillWidth: true
                    text: panel.name
                    // Set, not natural: a name in the other script keeps the start side.
                    horizontalAlignment: Text.AlignLeft
                    font.pixelSize: 16
                    font.bold: true
                    elide: Text.ElideRight
                }
                Rectangle {
                    objectName: "groupBadge_" + panel.index
                    visible: panel.count > 0
                    Layout.alignment: Qt.AlignVCenter
                    // The count's own width, read from the child: an id inside the
                    // header's content item would make its assignment immediate.
                    Layout.preferredWidth: Math.max(24, childrenRect.width + 10)
                    Layout.preferredHeight: 24
                    radius: 12
                    color: KitPalette.primary
                    Text {
                        objectName: "groupBadgeText_" + panel.index
                        anchors.centerIn: parent
                        text: panel.count
                        color: KitPalette.onPrimary
                        font.pixelSize: 12
                    }
                }
                KitIcon {
                    Layout.alignment: Qt.AlignVCenter
                    glyph: panel.open ? "\ue5ce" : "\ue5cf"
                    color: KitPalette.onSurface
                }
            }
        }

        Column {
            visible: panel.open
            width: parent.width

            ItemDelegate {
                objectName: "addPayeeRow_" + panel.index
                width: parent.width
                height: 48
                onClicked: panel.controller.addToGroup(panel.groupIndex)
                contentItem: Row {
                    spacing: 12
                    KitIcon { glyph: "\ue147"; color: KitPalette.primary; anchors.verticalCenter: parent.verticalCenter }
                    Label { anchors.verticalCenter: parent.verticalCenter; text: qsTr("Add"); color: KitPalette.primary }
                }
            }

            Repeater {
                model: panel.members
                delegate: Item {
                    id: tile
                    required property int index
                    required property int groupIndex
                    required property int payeeIndex
                    required property string dateChip
                    required property string typeChip
                    required property string bankChip
                    required property string title
                    required property string subtitle
                    objectName: "payeeTile_" + panel.index + "_" + tile.index
                    width: column.width
                    height: tileColumn.implicitHeight + 16

                    Rectangle { width: parent.width - 32; x: 16; height: 1; color: Qt.rgba(0, 0, 0, 0.08) }
                    Column {
                        id: tileColumn
                        // Anchored, so the delete button keeps its end side in right-to-left too.
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.right: deleteButton.left
                        y: 8
                        spacing: 4
                        Flow {
                            width: parent.width
                            spacing: 6
                            Repeater {
                                model: [tile.dateChip, qsTr(tile.typeChip), tile.bankChip !== "" ? qsTr(tile.bankChip) : ""]
                                delegate: Rectangle {
                                    id: chip
                                    required property var modelData
                                    visible: chip.modelData !== ""
                                    width: chipText.implicitWidth + 16
                                    height: 22
                                    radius: 11
                                    color: Qt.rgba(KitPalette.primary.r, KitPalette.primary.g, KitPalette.primary.b, 0.12)
                                    Text {
                                        id: chipText
                                        anchors.centerIn: parent
                                        text: chip.modelData
                                        font.pixelSize: 11
                                        color: KitPalette.primary
                                    }
                                }
                            }
                        }
                        Label {
                            objectName: "payeeTitle_" + panel.index + "_" + tile.index
                            width: parent.width
                            text: tile.title
                            horizontalAlignment: Text.AlignLeft
                            font.bold: true
                            elide: Text.ElideRight
                        }
                        Label {
                            width: parent.width
                            text: tile.subtitle
                            horizontalAlignment: Text.AlignLeft
                            opacity: 0.7
                            elide: Text.ElideMiddle
                        }
                    }
                    ToolButton {
                        id: deleteButton
                        objectName: "deletePayee_" + panel.index + "_" + tile.index
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        contentItem: KitIcon { glyph: "\ue872"; color: KitPalette.error }
                        onClicked: panel.controller.deletePayee(tile.groupIndex, tile.payeeIndex)
                    }
                }
            }
        }
    }
}
