import QtQuick
import Zivra.Ui
import Zivra.Gold

// A karat's name on the gold cards, with a colour sweep that runs through
// black and the golds again and again, a second's pause between runs. The
// sweep's golds are dark inks of themselves: a pale yellow vanished on the
// card's gradient.
Text {
    id: name

    // The ink between sweeps.
    property color baseColor: GoldLayout.legibleOnGold(Formatting.adaptiveColor("black", KitPalette.dark, 0.2))
    // The sweep's seven colours, in order.
    readonly property var sweep: GoldLayout.karatSweep(KitPalette.dark)
    // Stops the sweep (tests, a hidden card).
    property bool running: true

    font.family: KitPalette.fontFamily
    font.pixelSize: 24
    font.bold: true
    color: name.baseColor

    SequentialAnimation on color {
        loops: Animation.Infinite
        running: name.running && name.visible
        ColorAnimation { to: name.sweep[0]; duration: 300 }
        ColorAnimation { to: name.sweep[1]; duration: 300 }
        ColorAnimation { to: name.sweep[2]; duration: 300 }
        ColorAnimation { to: name.sweep[3]; duration: 300 }
        ColorAnimation { to: name.sweep[4]; duration: 300 }
        ColorAnimation { to: name.sweep[5]; duration: 300 }
        ColorAnimation { to: name.sweep[6]; duration: 300 }
        ColorAnimation { to: name.baseColor; duration: 300 }
        PauseAnimation { duration: 1000 }
    }
}
