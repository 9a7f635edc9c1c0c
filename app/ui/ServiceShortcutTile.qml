pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Ui

// A round service shortcut: the icon in a circle, the title below it.
Item {
    id: tile

    required property string title
    property url icon
    // A page may draw the icon itself (e.g. a code point of its icon font):
    // the view gets the item's icon text as `iconText`.
    property Component iconView: null
    property string iconText
    property color ribbonColor: "transparent"
    property color ribbonTextColor: "white"
    // The title's colour, for tiles drawn over a coloured page.
    property color titleColor: KitPalette.onSurface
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

        ComponentHost {
            id: iconHost
            anchors.fill: parent
            fillsWidth: true
            fillsHeight: true
            active: tile.iconView !== null
            sourceComponent: tile.iconView
            onLoaded: iconHost.item.iconText = Qt.binding(() => tile.iconText)
        }
        Image {
            anchors.fill: parent
            visible: tile.iconView === null
            source: tile.iconView === null ? tile.icon : ""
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
        text: (qsTr(tile.title))
        font.family: KitPalette.fontFamily
        font.pixelSize: 11
        font.weight: Font.Bold
        color: tile.titleColor
    }
    TapHandler {
        onTapped: tile.opened()
    }
}
