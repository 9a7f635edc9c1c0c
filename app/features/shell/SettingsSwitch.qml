import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui

// The settings' on/off switch, its track and knob drawn as plain shapes
// (the style's knob sits on a shadow layer that software rendering leaves
// blank, so only a pale track showed).
Switch {
    id: control

    indicator: Rectangle {
        implicitWidth: 44
        implicitHeight: 24
        x: control.mirrored ? control.leftPadding : control.width - width - control.rightPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: height / 2
        opacity: control.enabled ? 1 : 0.4
        color: control.checked ? KitPalette.primary : "transparent"
        border.width: control.checked ? 0 : 2
        border.color: KitPalette.outline

        Rectangle {
            width: control.checked ? 16 : 12
            height: width
            radius: width / 2
            anchors.verticalCenter: parent.verticalCenter
            // The knob sits at the track's end side when on, also mirrored.
            x: (control.checked !== control.mirrored) ? parent.width - width - 4 : 4
            color: control.checked ? KitPalette.onPrimary : KitPalette.outline
        }
    }
}
