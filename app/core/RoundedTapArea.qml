import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Zivra.Core
import Zivra.Ui

// A flat rounded surface with the ink reaction clipped to its rounding;
// inert without a tap handler.
Rectangle {
    id: area

    property real cornerRadius: 8
    property bool tappable: true
    default property alias content: holder.data

    signal tapped()

    radius: cornerRadius
    color: KitPalette.surfaceVariant
    clip: true

    Ripple {
        anchors.fill: parent
        clipRadius: area.cornerRadius
        pressed: mouse.pressed
        active: mouse.pressed
        color: Qt.rgba(KitPalette.onSurface.r, KitPalette.onSurface.g, KitPalette.onSurface.b, 0.12)
        visible: area.tappable
    }
    Item {
        id: holder
        anchors.fill: parent
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        enabled: area.tappable
        onClicked: area.tapped()
    }
}
