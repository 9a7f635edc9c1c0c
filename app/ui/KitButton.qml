import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl

// Material's button with its shadow drawn by plain rectangles: Material's
// elevation renders every raised button offscreen, and a blurred copy too.
Button {
    id: button

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: button.Material.buttonHeight
        radius: 2
        color: button.Material.buttonColor

        Ripple {
            clipRadius: 2
            width: parent.width
            height: parent.height
            pressed: button.pressed
            anchor: button
            active: button.enabled && (button.down || button.visualFocus || button.hovered)
            color: button.flat && button.highlighted ? button.Material.highlightedRippleColor : button.Material.rippleColor
        }

        KitShadow {
            target: parent
            radius: 2
            visible: button.Material.buttonColor.a > 0 && button.enabled
            layers: button.down ? [{ spread: 0, dy: 2, alpha: 0.18 }, { spread: 2, dy: 4, alpha: 0.10 }, { spread: 4, dy: 6, alpha: 0.05 }]
                                : [{ spread: 0, dy: 1, alpha: 0.07 }, { spread: 0, dy: 2, alpha: 0.05 }, { spread: 1, dy: 2, alpha: 0.036 }, { spread: 2, dy: 2, alpha: 0.028 }, { spread: 3, dy: 2, alpha: 0.016 }, { spread: 4, dy: 2, alpha: 0.008 }, { spread: 5, dy: 2, alpha: 0.008 }]
        }
    }
}
