import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui

// One service shortcut: its icon with the banner's badge, and its title.
Item {
    id: tile

    // The entry's roles, as a section's entries model names them.
    required property int handle
    required property int serviceId
    required property string tag
    required property string title
    required property string icon
    required property string bannerTitle
    required property string bannerBackground
    required property string bannerForeground
    property bool showTitle: true
    signal opened(int handle)

    implicitHeight: iconBox.height + (showTitle ? title.height + 4 : 0)

    CornerBadge {
        id: iconBox
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(tile.width, 56)
        height: width
        corner: "topEnd"
        message: tile.bannerTitle
        ribbonColor: tile.bannerBackground || "#1F000000"
        textColor: tile.bannerForeground || "white"

        Rectangle {
            anchors.fill: parent
            radius: width / 4
            color: KitPalette.primaryContainer
            ServiceIcon {
                anchors.centerIn: parent
                iconText: tile.icon
                glyphColor: KitPalette.primary
                glyphSize: 26
                imageSize: 32
            }
        }
    }
    Label {
        id: title
        visible: tile.showTitle
        anchors.top: iconBox.bottom
        anchors.topMargin: 4
        width: tile.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        font.bold: true
        font.pixelSize: 11
        text: tile.title
    }
    MouseArea {
        objectName: "service_" + (tile.tag || tile.serviceId)
        anchors.fill: parent
        onClicked: tile.opened(tile.handle)
    }
}
