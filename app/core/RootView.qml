import QtQuick
import Zivra.Core

// The root of the window. Its first frame is the start-up screen alone, in
// plain Qt Quick, so the window shows at once; the controls' style, the
// shell and the overlay of popups (AppFrame) load once that frame is drawn.
Item {
    id: root

    LayoutMirroring.enabled: App.strings.rightToLeft
    LayoutMirroring.childrenInherit: true

    // Until the frame is there; the frame then shows its own start-up screen.
    Loader {
        anchors.fill: parent
        active: frame.status !== Loader.Ready
        sourceComponent: Component {
            StartupScreen { objectName: "startupScreen" }
        }
    }

    Loader {
        id: frame
        anchors.fill: parent
        active: App.startupDrawn
        source: "AppFrame.qml"
    }
}
