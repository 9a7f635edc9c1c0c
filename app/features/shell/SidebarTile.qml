pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui

// One entry of the sidebar: icon and title (the icon alone when collapsed),
// filled while it is the selected entry.
RoundedTapArea {
    id: tile

    property string iconText
    property string title
    property bool highlighted: false
    property bool expanded: true
    property int depth: 0
    property bool group: false
    property bool open: false

    cornerRadius: 50
    height: 44
    color: highlighted ? KitPalette.primaryContainer : "transparent"
    Behavior on color { ColorAnimation { duration: 250 } }

    Row {
        anchors.fill: parent
        anchors.leftMargin: tile.expanded ? 12 + tile.depth * 16 : 0
        anchors.rightMargin: tile.expanded ? 8 : 0
        spacing: 12
        visible: tile.expanded

        ServiceIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            iconText: tile.iconText
            glyphColor: tile.highlighted ? KitPalette.primary : KitPalette.onSurface
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 24 - 12 - (tile.group ? 36 : 0)
            text: tile.title
            elide: Text.ElideRight
            color: KitPalette.onSurface
            font.bold: tile.highlighted
        }
        Label {
            visible: tile.group
            anchors.verticalCenter: parent.verticalCenter
            font.family: "MaterialIcons"
            font.pixelSize: 22
            text: "\ue5ce"
            color: KitPalette.onSurfaceVariant
            rotation: tile.open ? 0 : 180
            Behavior on rotation { NumberAnimation { duration: 250 } }
        }
    }

    ServiceIcon {
        visible: !tile.expanded
        anchors.centerIn: parent
        width: 24
        height: 24
        iconText: tile.iconText
        glyphColor: tile.highlighted ? KitPalette.primary : KitPalette.onSurface
    }
}
