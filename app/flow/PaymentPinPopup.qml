import QtQuick
import QtQuick.Window
import Zivra.State
import Zivra.Ui

// The payment PIN pad as the flow's popup: white box, padding 8, radius 8.
// Sized from the window: its holder takes the size of what it holds, so
// the box cannot ask its parent.
Rectangle {
    id: popup

    required property OverlayEntry entry
    property QtObject controller
    property url pad
    // What the PIN confirms ("Amount : 1,000 YER"); empty for none.
    property string amountText

    objectName: "paymentPinPopup"
    width: Math.max(0, Math.min(420, (Window.width > 0 ? Window.width : 452) - 32))
    height: Math.max(0, Math.min(600, (Window.height > 0 ? Window.height : 632) - 32))
    radius: 8
    color: "white"

    Text {
        id: amountLine
        objectName: "paymentPinAmount"
        visible: popup.amountText !== ""
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 8
        height: visible ? implicitHeight : 0
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: popup.amountText
        font.family: KitPalette.fontFamily
        font.pixelSize: 16
        font.bold: true
        color: KitPalette.primary
    }

    Loader {
        id: loader
        anchors.top: amountLine.visible ? amountLine.bottom : parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        Component.onCompleted: setSource(popup.pad, { controller: popup.controller })
    }
}
