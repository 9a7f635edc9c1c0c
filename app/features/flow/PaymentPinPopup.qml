import QtQuick
import Zivra.State

// The payment PIN pad as the flow's popup: white box, padding 8, radius 8.
Rectangle {
    id: popup

    required property OverlayEntry entry
    property QtObject controller
    property url pad

    objectName: "paymentPinPopup"
    width: Math.min(420, (parent ? parent.width : 420) - 32)
    height: Math.min(600, (parent ? parent.height : 600) - 32)
    radius: 8
    color: "white"

    Loader {
        id: loader
        anchors.fill: parent
        anchors.margins: 8
        Component.onCompleted: setSource(popup.pad, { controller: popup.controller })
    }
}
