pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Ui

// A fully rounded box with the soft pill shadow around its content.
Item {
    id: pill

    property color fill: KitPalette.primary
    property bool powerSaving: false
    property real horizontalPadding: 10
    property real verticalPadding: 10
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width + 2 * pill.horizontalPadding
    implicitHeight: holder.childrenRect.height + 2 * pill.verticalPadding
    width: implicitWidth
    height: implicitHeight

    // No offset, blur 20 and spread 8: approximated by widening rings.
    Repeater {
        model: 3
        delegate: Rectangle {
            id: ring
            required property int index
            readonly property real grow: 4 + (ring.index + 1) * 6
            x: -ring.grow
            y: -ring.grow
            width: pill.width + 2 * ring.grow
            height: pill.height + 2 * ring.grow
            radius: ring.height / 2
            color: DecorRules.pillShadow(pill.powerSaving, KitPalette.primary, KitPalette.dark)
            opacity: 0.35 - ring.index * 0.1
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: Math.min(100, height / 2)
        color: pill.fill
    }
    Item {
        id: holder
        x: pill.horizontalPadding
        y: pill.verticalPadding
        width: childrenRect.width
        height: childrenRect.height
    }
}
