import QtQuick
import QtQuick.Controls.Material

// Material's button with its shadow drawn by plain rectangles: Material's
// elevation renders every raised button offscreen, and a blurred copy too.
Button {
    id: button

    background: RaisedFace {
        control: button
        implicitWidth: 64
        implicitHeight: button.Material.buttonHeight
        radius: 2
        color: button.Material.buttonColor
        down: button.down
        pressed: button.pressed
        raised: button.Material.buttonColor.a > 0 && button.enabled
        rippleColor: button.flat && button.highlighted ? button.Material.highlightedRippleColor : button.Material.rippleColor
    }
}
