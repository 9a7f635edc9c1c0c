pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Auth
import Zivra.Ui

// The one-time-code step. Narrow and medium windows: the logo over the
// whole width and the code in a card at the bottom. Wide windows: the logo
// on the start half and the code on the angled backdrop beside it.
Item {
    id: view
    objectName: "otpView"

    property OtpController controller
    property bool showBack: false
    // Always the narrow layout.
    property bool plain: false

    Component {
        id: narrowLayout
        Item {
            // Above the card across the whole width; the card centres
            // itself on wide windows (its margins by the window width).
            AuthBackdrop {
                objectName: "otpBackdrop"
                anchors.fill: parent
                anchors.bottomMargin: card.height
            }
            BottomActionCard {
                id: card
                objectName: "otpCard"
                centred: true
                width: parent.width
                anchors.bottom: parent.bottom
                OtpCodeContent {
                    width: parent.width
                    controller: view.controller
                }
            }
        }
    }

    Component {
        id: wideLayout
        Row {
            AuthBackdrop {
                objectName: "otpBackdrop"
                width: parent.width / 2
                height: parent.height
            }
            AngledBackdrop {
                objectName: "otpAngledBackdrop"
                width: parent.width / 2
                height: parent.height
                widthFactor: 0.7
                // The band scaled to this half: at the window's width it
                // would run under the code's texts.
                windowWidth: width
                OtpCodeContent {
                    objectName: "otpWideContent"
                    x: 32
                    width: parent.width - 64
                    controller: view.controller
                }
            }
        }
    }

    ResponsiveSwitch {
        anchors.fill: parent
        narrow: narrowLayout
        medium: narrowLayout
        wide: view.plain ? narrowLayout : wideLayout
    }

    // Over both layouts: the wide one leaves no other way back to the
    // sign-in fields.
    ToolButton {
        objectName: "otpBack"
        anchors.left: parent.left
        visible: view.showBack
        font.family: "Material Icons"
        font.pixelSize: 24
        text: KitIcons.back
        transform: Scale { origin.x: 24; xScale: view.LayoutMirroring.enabled ? -1 : 1 }
        onClicked: if (view.controller) view.controller.back()
    }
}
