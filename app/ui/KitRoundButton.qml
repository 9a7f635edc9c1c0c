import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl

// Material's round button with its shadow drawn by plain circles: Material's
// elevation renders every raised button offscreen, and a blurred copy too.
RoundButton {
    id: button

    background: Rectangle {
        implicitWidth: button.Material.buttonHeight
        implicitHeight: button.Material.buttonHeight
        radius: button.radius
        color: button.Material.buttonColor

        Ripple {
            clipRadius: button.radius
            width: parent.width
            height: parent.height
            pressed: button.pressed
            anchor: button
            active: button.enabled && (button.down || button.visualFocus || button.hovered)
            color: button.Material.rippleColor
        }

        KitShadow {
            target: parent
            radius: button.radius
            visible: button.Material.buttonColor.a > 0 && button.enabled
            layers: button.down ? [{ spread: 0, dy: 2, alpha: 0.18 }, { spread: 2, dy: 4, alpha: 0.10 }, { spread: 4, dy: 6, alpha: 0.05 }]
                                : [{ spread: 0, dy: 1, alpha: 0.07 }, { spread: 0, dy: 2, alpha: 0.05 }, { spread: 1, dy: 2, alpha: 0.036 }, { spread: 2, dy: 2, alpha: 0.028 }, { spread: 3, dy: 2, alpha: 0.016 }, { spread: 4, dy: 2, alpha: 0.008 }, { spread: 5, dy: 2, alpha: 0.008 }]
        }
    }
}
