import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core

// The window's content once the start-up screen has been drawn: the
// start-up screen until the session initialiser has finished, then the
// shell; the overlay of popups above everything.
Pane {
    id: frame

    padding: 0
    Material.theme: App.theme.dark ? Material.Dark : Material.Light
    Material.primary: App.theme.primary
    Material.accent: App.theme.primary
    Material.background: App.theme.background
    Material.foreground: App.theme.onBackground
    font.family: App.theme.fontFamily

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
