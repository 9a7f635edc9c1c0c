import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Ui

// The window's content once the start-up screen has been drawn: the
// start-up screen until the session initialiser has finished, then the
// shell; the overlay of popups above everything.
Pane {
    id: frame

    padding: 0
    Material.theme: KitPalette.dark ? Material.Dark : Material.Light
    Material.primary: KitPalette.primary
    Material.accent: KitPalette.primary
    Material.background: KitPalette.background
    Material.foreground: KitPalette.onBackground
    font.family: KitPalette.fontFamily

    Loader {
        anchors.fill: parent
        sourceComponent: App.sessionReady ? shellComponent : startupComponent
    }

    Component {
        id: startupComponent
        StartupScreen { objectName: "startupScreen" }
    }

    Component {
        id: shellComponent
        Shell { objectName: "shell" }
    }

    OverlayLayer {
        anchors.fill: parent
        z: 10
        overlay: App.overlay
    }
}
