import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui

// The app's filled button: disabled while no action is connected.
AbstractButton {
    id: button

    property color backgroundColor: KitPalette.primary
    property color textColor: KitPalette.onPrimary
    // The window width the padding follows (narrow below 600).
    property real windowWidth: Window.width

    readonly property size paddingSize: LayoutRules.appButtonPadding(button.windowWidth)

    leftPadding: button.paddingSize.width
    rightPadding: button.paddingSize.width
    topPadding: Math.max(button.paddingSize.height, 8)
    bottomPadding: Math.max(button.paddingSize.height, 8)
    implicitWidth: Math.max(64, contentItem.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(40, contentItem.implicitHeight + topPadding + bottomPadding)

    contentItem: Text {
        text: button.text
        color: button.textColor
        font.family: KitPalette.fontFamily
        font.pixelSize: 14
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: 8
        color: button.pressed ? KitPalette.withAlpha(button.backgroundColor, 0.5)
             : !button.enabled ? KitPalette.disabled
             : button.backgroundColor
    }
}
