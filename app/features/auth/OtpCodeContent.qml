import QtQuick
import QtQuick.Controls.Material
import Zivra.Auth
import Zivra.Ui

// What the code step asks: the heading, the four cells, the counters and
// the resend link. Laid out by the view, in its card or on its backdrop.
Column {
    id: content

    property OtpController controller

    spacing: 12

    // The cells take the keyboard only while the step shows: a hidden step
    // holding the focus kept every click on the sign-in fields from typing.
    onVisibleChanged: if (visible) cells.focusCells()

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
        text: content.controller ? content.controller.code : ""
        onEdited: text => { if (content.controller) content.controller.code = text }
        Component.onCompleted: if (content.visible) focusCells()
    }
    Label {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.StyledText
        text: qsTr("Attempts left").toUpperCase() + " : <b>" + (content.controller ? content.controller.attemptsLeft : "")
              + "</b>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;" + qsTr("Resends left").toUpperCase() + " : <b>"
              + (content.controller ? content.controller.resendsLeft : 0) + "</b>"
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: content.controller !== null && content.controller.canResend
        spacing: 8
        Label { anchors.verticalCenter: parent.verticalCenter; text: qsTr("Resend OTP Code") }
        KitButton {
            flat: true
            text: qsTr("click here")
            onClicked: content.controller.resendOtp()
        }
    }
}
