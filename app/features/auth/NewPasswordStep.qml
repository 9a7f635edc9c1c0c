import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui
import Zivra.Auth

// The new-password step: the kit's password fields and "Confirm".
Item {
    id: step

    property NewPasswordController controller

    AuthBackdrop { anchors.fill: parent }

    BottomActionCard {
        centred: true
        width: step.width
        anchors.bottom: parent.bottom

        Label {
            font.bold: true
            font.pixelSize: 20
            text: qsTr(step.controller ? step.controller.title : "Reset password")
        }
        PasswordConfirmFields {
            id: fields
            width: parent.width
            newPasswordError: step.controller ? qsTr(step.controller.newPasswordError) : ""
            confirmationError: step.controller ? qsTr(step.controller.confirmationError) : ""
            onNewPasswordChanged: if (step.controller) step.controller.newPassword = fields.newPassword
            onConfirmationChanged: if (step.controller) step.controller.confirmation = fields.confirmation
        }
        AppButton {
            anchors.right: parent.right
            text: qsTr("Confirm")
            onClicked: step.controller.submitNewPassword()
        }
    }
}
