import QtQuick
import Zivra.Ui

// A grey block standing in for content that has not arrived, with a lighter
// shine sweeping across it again and again.
Rectangle {
    id: placeholder

    property bool running: true

    implicitWidth: 120
    implicitHeight: 16
    radius: 6
    color: KitPalette.dark ? "#2E2C33" : "#E0E0E0"
    clip: true

    Rectangle {
        id: shine
        width: Math.max(placeholder.width * 0.4, 24)
        height: placeholder.height
        x: -width
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.5; color: KitPalette.dark ? "#45434A" : "#F5F5F5" }
            GradientStop { position: 1; color: "transparent" }
        }
        NumberAnimation on x {
            from: -shine.width
            to: placeholder.width
            duration: 1500
            loops: Animation.Infinite
            running: placeholder.running && placeholder.visible
        }
    }
}
