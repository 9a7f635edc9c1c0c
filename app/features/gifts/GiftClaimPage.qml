pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Particles
import Qt.labs.lottieqt
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Gifts

// "/app/gift/claim": the congratulations, confetti for 30 seconds, the gift
// card and "Claim".
Page {
    id: page

    property RouteRecord route
    required property GiftClaimController controller
    property bool standalone
    readonly property color accent: page.controller.goldMode ? GiftColours.gold : KitPalette.primary

    objectName: "giftClaimPage"
    background: Rectangle { color: KitPalette.background }

    Connections {
        target: page.controller
        function onCloseRequested() { App.router.back() }
    }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        ControllerPageHeader {
            anchors.fill: parent
            title: qsTr("Gift Claim")
            onBack: App.router.back()
        }
    }

    Label {
        objectName: "giftClaimNoData"
        visible: !page.controller.hasGift
        anchors.centerIn: parent
        text: qsTr("No data available right now!")
    }

    Flickable {
        id: scroller
        visible: page.controller.hasGift
        anchors.fill: parent
        contentHeight: body.implicitHeight + 32
        clip: true
        ColumnLayout {
            id: body
            x: (scroller.width - width) / 2
            y: 16
            width: Math.min(scroller.width - 32, 560)
            spacing: 12
            Text {
                objectName: "giftClaimHeadline"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.StyledText
                font.family: KitPalette.fontFamily
                font.pixelSize: 18
                color: KitPalette.onSurface
                text: page.controller.headline + " <b>" + page.controller.occasion + "</b>"
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: card.implicitHeight + 24
                radius: 12
                color: KitPalette.surface
                border.color: KitPalette.withAlpha(page.accent, 0.4)
                Image {
                    anchors.top: parent.top
                    anchors.left: parent.left
                    anchors.right: parent.right
                    height: 12
                    fillMode: Image.Tile
                    source: App.assetUrl("packages/zivra/assets/images/gifts/top-pattern.png")
                }
                ColumnLayout {
                    id: card
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 12
                    anchors.topMargin: 20
                    spacing: 8
                    Item {
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: page.controller.festive ? body.width / 2 : body.width / 1.3
                        implicitHeight: implicitWidth
                        LottieAnimation {
                            anchors.fill: parent
                            loops: LottieAnimation.Infinite
                            source: App.assetUrl(page.controller.festive ? "packages/zivra/assets/animations/gifts/money_gift.json"
                                                                         : "packages/zivra/assets/animations/gifts/gift.json")
                        }
                        LottieAnimation {
                            anchors.fill: parent
                            visible: page.controller.festive
                            loops: LottieAnimation.Infinite
                            source: page.controller.festive ? App.assetUrl("packages/zivra/assets/animations/gifts/fireworks4.json") : ""
                        }
                        LottieAnimation {
                            anchors.fill: parent
                            visible: page.controller.festive
                            loops: LottieAnimation.Infinite
                            source: page.controller.festive ? App.assetUrl("packages/zivra/assets/animations/gifts/fireworks6.json") : ""
                        }
                        LottieAnimation {
                            anchors.fill: parent
                            visible: page.controller.festive
                            rotation: 180
                            loops: LottieAnimation.Infinite
                            source: page.controller.festive ? App.assetUrl("packages/zivra/assets/animations/gifts/fireworks6.json") : ""
                        }
                    }
                    Text {
                        objectName: "giftClaimTotal"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.Wrap
                        font.family: KitPalette.fontFamily
                        font.bold: true
                        color: KitPalette.onSurface
                        text: page.controller.totalText
                    }
                    Text {
                        objectName: "giftClaimSender"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.Wrap
                        font.family: KitPalette.fontFamily
                        color: KitPalette.onSurface
                        text: page.controller.senderText
                    }
                    Text {
                        Layout.fillWidth: true
                        visible: text !== ""
                        horizontalAlignment: Text.AlignJustify
                        wrapMode: Text.Wrap
                        font.family: KitPalette.fontFamily
                        color: KitPalette.withAlpha(KitPalette.onSurface, 0.8)
                        text: page.controller.remarksText
                    }
                    AppButton {
                        objectName: "giftClaimButton"
                        Layout.fillWidth: true
                        backgroundColor: page.accent
                        text: qsTr("Claim")
                        onClicked: page.controller.claimGift()
                    }
                }
            }
        }
    }

    // The confetti: bursts from the top centre in every direction.
    ParticleSystem {
        id: confetti
        anchors.fill: parent
        running: page.controller.confettiPlaying
    }
    ImageParticle {
        system: confetti
        source: "qrc:///particleresources/star.png"
        color: page.controller.goldMode ? page.accent : "#ff5252"
        colorVariation: page.controller.goldMode ? 0 : 1
        rotationVariation: 180
    }
    Emitter {
        id: emitter
        system: confetti
        x: page.width / 2
        y: 0
        emitRate: 0
        lifeSpan: 2500
        size: 10
        endSize: 15
        velocity: AngleDirection { angleVariation: 180; magnitude: 250; magnitudeVariation: 150 }
        Timer {
            // One emission every 20 ms, 15 particles each, for the controller's 30 seconds.
            interval: 20
            repeat: true
            running: page.controller.confettiPlaying
            onTriggered: emitter.burst(15)
        }
    }
    Gravity { system: confetti; magnitude: 60; angle: 90 }
    Friction { system: confetti; factor: 0.05 }
    Timer {
        interval: page.controller.confettiMs
        running: page.controller.confettiPlaying
        onTriggered: page.controller.stopConfetti()
    }
}
