pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Ui

// The sign-in header: a gradient band turned across a surface box.
Item {
    id: backdrop

    property bool anchorBottom: false
    property real widthFactor: 0.7
    property real windowWidth: Window.width
    property real windowHeight: Window.height
    default property alias content: holder.data

    implicitHeight: 400
    clip: true

    Rectangle {
        anchors.fill: parent
        color: KitPalette.surface
    }
    Rectangle {
        width: backdrop.windowHeight * backdrop.widthFactor
        height: backdrop.windowWidth
        x: (backdrop.width - width) / 2
        y: backdrop.anchorBottom ? backdrop.height + 0.45 * backdrop.windowHeight - height
                                 : -0.45 * backdrop.windowHeight
        rotation: (backdrop.anchorBottom ? 1 : -1) * 180 / 3.5
        gradient: Gradient {
            GradientStop { position: 0; color: KitPalette.primary }
            GradientStop { position: 1; color: KitPalette.primaryDark }
        }
    }
    Item {
        id: holder
        anchors.fill: parent
        anchors.topMargin: backdrop.anchorBottom ? 0 : backdrop.windowHeight / 2
        anchors.bottomMargin: backdrop.anchorBottom ? 0.2 * backdrop.windowHeight : 0
    }
}
