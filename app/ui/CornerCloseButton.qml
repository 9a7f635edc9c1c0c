import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui

// The small close icon in the top corner of dialogs and sheets.
AbstractButton {
    id: button

    property color color: KitPalette.surfaceContainerHigh
    property color iconColor: KitPalette.onSurface

    implicitWidth: 30
    implicitHeight: 30
    focusPolicy: Qt.TabFocus
    Accessible.name: (qsTr("Close"))
    background: Rectangle {
        radius: 10
        color: button.down ? Qt.darker(button.color, 1.1) : button.color
    }
    contentItem: KitIcon {
        glyph: "\ue5cd"
        size: 18
        color: button.iconColor
    }
}
