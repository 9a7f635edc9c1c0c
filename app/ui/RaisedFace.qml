import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import QtQuick.Templates as T

// The face of a raised control (KitButton, KitRoundButton, KitComboBox):
// its colour, Material's ripple, and the kit's plain shadow under it where
// Material's elevation would render the control offscreen twice.
Rectangle {
    id: face

    required property T.Control control
    // Held down (the deeper shadow) and pressed (the ripple's wave).
    property bool down: false
    property bool pressed: false
    property bool raised: true
    property color rippleColor: face.control.Material.rippleColor

    Ripple {
        clipRadius: face.radius
        width: face.width
        height: face.height
        pressed: face.pressed
        anchor: face.control
        active: face.control.enabled && (face.down || face.control.visualFocus || face.control.hovered)
        color: face.rippleColor
    }

    KitShadow {
        target: face
        radius: face.radius
        visible: face.raised
        depth: face.down ? KitShadow.Pressed : KitShadow.Control
    }
}
