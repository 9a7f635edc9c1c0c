pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Forms
import Zivra.Home

// The status story over the window: a box hanging under its avatar (or the
// whole window) that plays the slides with their progress bars. A tap
// outside the box closes it (the overlay's barrier).
Item {
    id: popup

    required property OverlayEntry entry
    required property StoryPlayer player

    readonly property bool rtl: popup.LayoutMirroring.enabled

    objectName: "storyPopup"
    width: Window.width
    height: Window.height

    // The pointer at the avatar.
    Canvas {
        visible: !popup.player.fullScreen
        x: popup.player.pointerLeft
        y: popup.player.pointerTop
        width: 15
        height: 10
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.fillStyle = KitPalette.withAlpha(KitPalette.primary, 0.3)
            ctx.beginPath()
            ctx.moveTo(0, height)
            ctx.lineTo(width / 2, 0)
            ctx.lineTo(width, height)
            ctx.closePath()
            ctx.fill()
        }
    }

    Rectangle {
        id: box
        objectName: "storyPlayer"
        // Positions are the window's, whatever the text direction.
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        x: popup.player.fullScreen ? 0 : popup.player.popupLeft
        y: popup.player.fullScreen ? 0 : popup.player.popupTop
        width: popup.player.fullScreen ? popup.width : 300
        height: popup.player.fullScreen ? popup.height : 300
        radius: popup.player.fullScreen ? 0 : 10
        border.width: popup.player.fullScreen ? 0 : 1
        border.color: KitPalette.withAlpha(KitPalette.primary, 0.3)
        color: KitPalette.surface
        clip: true

        RemoteImage {
            id: slide
            objectName: "storySlide"
            anchors.fill: parent
            anchors.margins: box.border.width
            path: popup.player.slides[popup.player.shownIndex] ?? ""
            fillMode: Image.PreserveAspectCrop
            onStatusChanged: popup.player.setSlideLoading(slide.status === Image.Loading)
        }
        // The download's progress while the slide's picture arrives.
        Canvas {
            anchors.centerIn: parent
            width: 40
            height: 40
            visible: slide.status === Image.Loading
            property real done: slide.progress
            onDoneChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.lineWidth = 4
                ctx.strokeStyle = "#4CAF50"
                ctx.beginPath()
                ctx.arc(20, 20, 17, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * Math.max(0.05, done), false)
                ctx.stroke()
            }
        }

        // Hints: back at the start side, forward at the end side.
        Repeater {
            model: 2
            delegate: Item {
                id: hint
                required property int index
                x: hint.index === 0 ? 0 : box.width * 0.8
                width: box.width * 0.2
                height: box.height
                Text {
                    anchors.centerIn: parent
                    font.family: "Material Icons"
                    font.pixelSize: 30
                    color: Qt.rgba(1, 1, 1, 0.5)
                    // Left points back in left-to-right text, forward in right-to-left.
                    text: (hint.index === 0) !== popup.rtl ? "\ue5cb" : "\ue5cc"
                }
            }
        }

        MouseArea {
            id: gestures
            property bool held: false
            anchors.fill: parent
            pressAndHoldInterval: 500
            onPressed: { gestures.held = false; popup.player.press() }
            onPressAndHold: { gestures.held = true; popup.player.longPress() }
            onReleased: mouse => {
                if (gestures.held)
                    popup.player.longPressEnd()
                else
                    popup.player.release(mouse.x, gestures.width, popup.rtl)
            }
        }

        Column {
            x: 0
            y: 16
            width: box.width

            Rectangle {
                width: parent.width
                height: 14
                color: "#61000000"
                opacity: popup.player.paused ? 0 : 1
                Behavior on opacity { NumberAnimation { duration: 300 } }
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    layoutDirection: popup.rtl ? Qt.RightToLeft : Qt.LeftToRight
                    Repeater {
                        model: popup.player.count
                        delegate: Item {
                            id: bar
                            required property int index
                            objectName: "storyProgress_" + index
                            width: box.width / popup.player.count
                            height: 2
                            Rectangle {
                                x: 2
                                width: parent.width - 4
                                height: 2
                                radius: 1
                                color: Qt.rgba(1, 1, 1, 0.5)
                                Rectangle {
                                    height: 2
                                    radius: 1
                                    color: "#4CAF50"
                                    x: popup.rtl ? parent.width - width : 0
                                    width: parent.width * (bar.index < popup.player.index ? 1
                                                           : bar.index === popup.player.index ? popup.player.progress : 0)
                                }
                            }
                        }
                    }
                }
            }
            // Square at the top, rounded at the bottom: the lower part of a
            // rounded box.
            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40
                height: 32
                clip: true
                Rectangle {
                    y: -10
                    width: parent.width
                    height: parent.height + 10
                    radius: 10
                    color: "#61000000"
                }
                ToolButton {
                    objectName: "storyFullScreen"
                    anchors.centerIn: parent
                    font.family: "Material Icons"
                    font.pixelSize: 24
                    Material.foreground: "white"
                    text: popup.player.fullScreen ? "\ue5d1" : "\ue5d0"
                    onClicked: popup.player.toggleFullScreen()
                }
            }
        }
    }
}
