import QtQuick
import QtQuick.Window
import Zivra.State

// The payment PIN pad as the flow's popup: white box, padding 8, radius 8.
// Sized from the window: its holder takes the size of what it holds, so
// the box cannot ask its parent.
Rectangle {
    id: popup

    required property OverlayEntry entry
    property QtObject controller
    property url pad

    objectName: "paymentPinPopup"
    width: Math.max(0, Math.min(420, (Window.width > 0 ? Window.width : 452) - 32))
    height: Math.max(0, Math.min(600, (Window.height > 0 ? Window.height : 632) - 32))
    radius: 8
    color: "white"

    Loader {
        id: loader
        anchors.fill: parent
        anchors.margins: 8
        Component.onCompleted: setSource(popup.pad, { controller: popup.controller })
    }
}
