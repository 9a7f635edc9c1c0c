pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Ui

// One operation of the selected card: its icon in a circle over its label.
Rectangle {
    id: button

    required property string label
    required property string icon
    required property bool mirrored
    signal tapped()

    radius: 8
    color: KitPalette.withAlpha(KitPalette.primary, 0.5)

    Column {
        anchors.centerIn: parent
        spacing: 4
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 36
            height: 36
            radius: 18
            color: KitPalette.surface
            KitIcon {
                anchors.centerIn: parent
                glyph: button.icon
                color: KitPalette.primary
                transform: Scale { origin.x: 12; xScale: button.mirrored && button.LayoutMirroring.enabled ? -1 : 1 }
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, button.width - 8)
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            font.family: KitPalette.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: KitPalette.onSurface
            text: qsTr(button.label).toUpperCase()
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.tapped()
    }
}
