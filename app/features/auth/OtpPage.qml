import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Auth
import Zivra.Ui

// "/app/auth/otp": the one-time-code step of a sign-in on a page of its own,
// over the counters its address carries.
Page {
    id: page
    objectName: "otpPage"

    property RouteRecord route
    required property SignInController controller
    property bool standalone

    background: Rectangle { color: KitPalette.background }
    header: KitToolBar {
        Material.background: "transparent"
        Material.elevation: 0
        ToolButton {
            objectName: "otpPageBack"
            // On the start side: the anchors mirror in right-to-left.
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            font.family: "MaterialIcons"
            font.pixelSize: 24
            text: "\ue5c4"
            transform: Scale { origin.x: 24; xScale: page.LayoutMirroring.enabled ? -1 : 1 }
            onClicked: App.router.back()
        }
    }

    OtpView {
        anchors.fill: parent
        showBack: false
        controller: page.controller ? page.controller.otp : null
    }

    // A completed code ends like the sign-in page's: the PIN set-up.
    PinSetupSheet {
        objectName: "otpPagePinSetup"
        anchors.fill: parent
        visible: page.controller !== null && page.controller.pinSetupVisible
        controller: page.controller
    }

    function openStep() {
        if (page.controller && page.route && !page.controller.otp)
            page.controller.openOtpPage(page.route.query)
    }
    onControllerChanged: openStep()
    onRouteChanged: openStep()
    Component.onCompleted: openStep()
}
