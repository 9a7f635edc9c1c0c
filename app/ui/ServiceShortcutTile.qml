import QtQuick
import Zivra.Ui

// A round service shortcut: the icon in a circle, the title below it.
Item {
    id: tile

    required property string title
    property url icon
    property color ribbonColor: "transparent"
    property color ribbonTextColor: "white"
    property real labelGap: LayoutRules.tileLabelGap(Window.width, Window.height)
    signal opened()

    implicitWidth: 96
    implicitHeight: 112

    CornerBadge {
        id: circle
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(tile.width - 32, tile.height * 2 / 3)
        height: width
        circle: true
        offset: 40
        corner: "topEnd"
        boxColor: KitPalette.surface
        borderColor: "#E1BEE7"
        borderWidth: 1
        padding: 12
        ribbonColor: tile.ribbonColor
        textColor: tile.ribbonTextColor

        Image {
            anchors.fill: parent
            source: tile.icon
            fillMode: Image.PreserveAspectFit
            sourceSize.width: width
            sourceSize.height: height
        }
    }
    Text {
        anchors.top: circle.bottom
        anchors.topMargin: tile.labelGap
        anchors.left: parent.left
        anchors.right: parent.right
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        text: (KitText.revision, KitText.tr(tile.title))
        font.family: KitPalette.fontFamily
        font.pixelSize: 11
        font.weight: Font.Bold
        color: KitPalette.onSurface
    }
    TapHandler {
        onTapped: tile.opened()
    }
}
