import QtQuick
import QtQuick.Controls.Material

// Material's round button with its shadow drawn by plain circles: Material's
// elevation renders every raised button offscreen, and a blurred copy too.
RoundButton {
    id: button

    background: RaisedFace {
        control: button
        implicitWidth: button.Material.buttonHeight
        implicitHeight: button.Material.buttonHeight
        radius: button.radius
        color: button.Material.buttonColor
        down: button.down
        pressed: button.pressed
        raised: button.Material.buttonColor.a > 0 && button.enabled
    }
}
