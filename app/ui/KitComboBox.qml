import QtQuick
import QtQuick.Controls.Material

// Material's choice box with its shadow drawn by plain rectangles:
// Material's elevation renders the box offscreen, and a blurred copy too.
ComboBox {
    id: box

    background: RaisedFace {
        control: box
        implicitWidth: 120
        implicitHeight: box.Material.buttonHeight
        radius: box.flat ? 0 : 2
        color: !box.editable ? box.Material.dialogColor : "transparent"
        down: box.pressed
        pressed: box.pressed
        raised: !box.flat && !box.editable && box.enabled
    }
}
