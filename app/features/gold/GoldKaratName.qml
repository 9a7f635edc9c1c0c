import QtQuick
import Zivra.Ui

// A karat's name on the gold cards, with a colour sweep that runs through
// black and the golds again and again, a second's pause between runs.
Text {
    id: name

    // The ink between sweeps.
    property color baseColor: Formatting.adaptiveColor("black", KitPalette.dark, 0.2)
    // Stops the sweep (tests, a hidden card).
    property bool running: true

    font.family: KitPalette.fontFamily
    font.pixelSize: 24
    font.bold: true
    color: name.baseColor

    SequentialAnimation on color {
        loops: Animation.Infinite
        running: name.running && name.visible
        ColorAnimation { to: Formatting.adaptiveColor("black", KitPalette.dark, 0.1); duration: 300 }
        ColorAnimation { to: Formatting.adaptiveColor("black", KitPalette.dark, 0.1); duration: 300 }
        ColorAnimation { to: Formatting.adaptiveColor(Qt.rgba(1, 235 / 255, 59 / 255, 1), KitPalette.dark, 0.1); duration: 300 }
        ColorAnimation { to: Formatting.adaptiveColor("yellow", KitPalette.dark, 0.1); duration: 300 }
        ColorAnimation { to: Formatting.adaptiveColor("gold", KitPalette.dark, 0.1); duration: 300 }
        ColorAnimation { to: Formatting.adaptiveColor("goldenrod", KitPalette.dark, 0.1); duration: 300 }
        ColorAnimation { to: Formatting.adaptiveColor("black", KitPalette.dark, 0.1); duration: 300 }
        ColorAnimation { to: name.baseColor; duration: 300 }
        PauseAnimation { duration: 1000 }
    }
}
