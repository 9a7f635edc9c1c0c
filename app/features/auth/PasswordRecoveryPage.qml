import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Auth

// "/app/auth/recovery": user name and date of birth, the code, the new password.
Page {
    id: page

    property RouteRecord route
    required property PasswordRecoveryController controller
    property bool standalone

    background: Rectangle { color: KitPalette.background }
    header: KitToolBar {
        Material.background: "transparent"
        ToolButton {
            font.family: "MaterialIcons"
            font.pixelSize: 24
            text: "\ue5c4"
            transform: Scale { origin.x: 24; xScale: page.LayoutMirroring.enabled ? -1 : 1 }
            onClicked: App.router.back()
        }
    }

    StackLayout {
        anchors.fill: parent
        currentIndex: page.controller ? page.controller.page : 0

        Item {
            AuthBackdrop { anchors.fill: parent }
            BottomActionCard {
                centred: true
                width: parent.width
                anchors.bottom: parent.bottom
                Label { font.bold: true; font.pixelSize: 20; text: qsTr("Forget password") }
                TextField {
                    width: parent.width
                    placeholderText: qsTr("Username")
                    text: page.controller ? page.controller.userName : ""
                    onTextEdited: page.controller.userName = text
                }
                Label {
                    visible: text !== ""
                    color: KitPalette.error
                    text: page.controller ? qsTr(page.controller.userNameError) : ""
                }
                TextField {
                    width: parent.width
                    placeholderText: qsTr("Date of birth") + " (yyyy-MM-dd)"
                    inputMethodHints: Qt.ImhDate
                    text: page.controller ? page.controller.dateOfBirth : ""
                    onTextEdited: page.controller.dateOfBirth = text
                }
                Label {
                    visible: text !== ""
                    color: KitPalette.error
                    text: page.controller ? qsTr(page.controller.dateOfBirthError) : ""
                }
                AppButton {
                    anchors.right: parent.right
                    text: qsTr("Confirm")
                    onClicked: page.controller.submitForgetPassword()
                }
            }
        }
        OtpView { controller: page.controller ? page.controller.otp : null }
        NewPasswordStep { controller: page.controller ? page.controller.newPasswordStep : null }
    }
}
