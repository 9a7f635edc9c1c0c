import QtQuick
import QtQuick.Controls.Material
import Zivra.Auth
import Zivra.Ui

// The one-time-code step: the code cells, the counters and the resend link.
Item {
    id: view
    objectName: "otpView"

    property OtpController controller
    property bool showBack: false

    // The cells take the keyboard only while the step shows: a hidden step
    // holding the focus kept every click on the sign-in fields from typing.
    onVisibleChanged: if (visible) cells.focusCells()

    // Above the card across the whole width; the card centres itself on
    // wide windows (its margins by the window width).
    AuthBackdrop {
        objectName: "otpBackdrop"
        anchors.fill: parent
        anchors.bottomMargin: card.height
    }

    ToolButton {
        anchors.left: parent.left
        visible: view.showBack
        font.family: "MaterialIcons"
        font.pixelSize: 24
        text: "\ue5c4"
        transform: Scale { origin.x: 24; xScale: view.LayoutMirroring.enabled ? -1 : 1 }
        onClicked: if (view.controller) view.controller.back()
    }

    BottomActionCard {
        id: card
        objectName: "otpCard"
        centred: true
        width: view.width
        anchors.bottom: parent.bottom

        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            font.bold: true
            font.pixelSize: 20
            text: qsTr("Phone Verification")
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("We sent you a verification code to mail/phone")
        }
        PinCodeField {
            id: cells
            objectName: "otpCells"
            anchors.horizontalCenter: parent.horizontalCenter
            text: view.controller ? view.controller.code : ""
            onEdited: text => { if (view.controller) view.controller.code = text }
            Component.onCompleted: if (view.visible) focusCells()
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.StyledText
            text: qsTr("Attempts left").toUpperCase() + " : <b>" + (view.controller ? view.controller.attemptsLeft : "")
                  + "</b>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;" + qsTr("Resends left").toUpperCase() + " : <b>"
                  + (view.controller ? view.controller.resendsLeft : 0) + "</b>"
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: view.controller !== null && view.controller.canResend
            spacing: 8
            Label { anchors.verticalCenter: parent.verticalCenter; text: qsTr("Resend OTP Code") }
            Button {
                flat: true
                text: qsTr("click here")
                onClicked: view.controller.resendOtp()
            }
        }
    }
}
