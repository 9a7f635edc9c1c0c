import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl

// Material's choice box with its shadow drawn by plain rectangles:
// Material's elevation renders the box offscreen, and a blurred copy too.
ComboBox {
    id: box

    background: Rectangle {
        implicitWidth: 120
        implicitHeight: box.Material.buttonHeight
        radius: box.flat ? 0 : 2
        color: !box.editable ? box.Material.dialogColor : "transparent"

        Ripple {
            clip: box.flat
            clipRadius: box.flat ? 0 : 2
            width: parent.width
            height: parent.height
            pressed: box.pressed
            anchor: box
            active: box.enabled && (box.pressed || box.visualFocus || box.hovered)
            color: box.Material.rippleColor
        }

        KitShadow {
            target: parent
            radius: 2
            visible: !box.flat && !box.editable && box.enabled
            layers: [{ spread: 0, dy: 1, alpha: 0.07 }, { spread: 0, dy: 2, alpha: 0.05 }, { spread: 1, dy: 2, alpha: 0.036 }, { spread: 2, dy: 2, alpha: 0.028 }, { spread: 3, dy: 2, alpha: 0.016 }, { spread: 4, dy: 2, alpha: 0.008 }, { spread: 5, dy: 2, alpha: 0.008 }]
        }
    }
}
