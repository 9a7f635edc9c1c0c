import QtQuick
import Zivra.Ui

// A diagonal ribbon with a message across a top corner of its content,
// clipped to a circular or rectangular box. No message, no ribbon.
Item {
    id: badge

    property string message
    property string corner: "topEnd"   // "topEnd" or "topStart"
    property color ribbonColor: "transparent"
    property real offset: 40
    property bool circle: false
    property color boxColor: "transparent"
    property color borderColor: "transparent"
    property real borderWidth: 0
    property real padding: 0
    property int textSize: 10
    property color textColor: "white"
    default property alias content: holder.data

    readonly property bool rtl: badge.LayoutMirroring.enabled
    // The ribbon sits at the right-hand corner for top end in left-to-right
    // text and for top start in right-to-left text.
    readonly property bool atRight: (badge.corner === "topEnd") !== badge.rtl

    implicitWidth: holder.childrenRect.width + 2 * badge.padding
    implicitHeight: holder.childrenRect.height + 2 * badge.padding

    Rectangle {
        id: box
        anchors.fill: parent
        radius: badge.circle ? Math.min(width, height) / 2 : 0
        color: badge.boxColor
        border.color: badge.circle ? badge.borderColor : "transparent"
        border.width: badge.circle ? badge.borderWidth : 0
        clip: badge.message !== ""
        layer.enabled: badge.circle && badge.message !== ""
        layer.smooth: true

        Item {
            id: holder
            anchors.fill: parent
            anchors.margins: badge.padding
        }

        // The band's frame: at the corner, turned 45 degrees toward the inside.
        Item {
            visible: badge.message !== ""
            x: badge.atRight ? box.width : 0
            y: 0
            transformOrigin: Item.TopLeft
            rotation: badge.atRight ? 45 : -45

            Rectangle {
                x: -badge.offset
                y: badge.offset - 12
                width: 2 * badge.offset
                height: 12
                color: badge.ribbonColor.a > 0 ? KitPalette.withAlpha(badge.ribbonColor, 200 / 255) : "#A0B71C1C"
                Text {
                    anchors.fill: parent
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: badge.message
                    elide: Text.ElideRight
                    font.family: KitPalette.fontFamily
                    font.pixelSize: badge.textSize
                    color: badge.textColor
                }
            }
        }
    }
}
