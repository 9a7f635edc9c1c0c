pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Auth

// "/app/auth": the sign-in form, the one-time-code step and the
// password-change step in one pager that only the controller moves.
Page {
    id: page

    property RouteRecord route
    required property SignInController controller
    property bool standalone

    background: Rectangle { color: KitPalette.background }

    StackLayout {
        anchors.fill: parent
        currentIndex: page.controller ? page.controller.page : 0

        Item {
            AuthBackdrop {
                anchors.fill: parent
                anchors.bottomMargin: form.height + servicePanel.height + 24
            }
            // The service panel: locations, the support chat and guest mode.
            Rectangle {
                id: servicePanel
                objectName: "signInServicePanel"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: form.top
                anchors.bottomMargin: 12
                width: Math.min(parent.width - 2 * Math.max(16, LayoutRules.desktopSidePadding(parent.width, 0)),
                                locationsButton.implicitWidth + supportChatButton.implicitWidth
                                + (guestButton.visible ? guestButton.implicitWidth + 4 : 0) + 4 + 16)
                height: serviceRow.implicitHeight + 8
                radius: 12
                color: KitPalette.surface
                border.width: 1
                border.color: KitPalette.outline

                Flow {
                    id: serviceRow
                    anchors.centerIn: parent
                    width: servicePanel.width - 16
                    spacing: 4
                    KitButton {
                        id: locationsButton
                        objectName: "locationsButton"
                        flat: true
                        font.capitalization: Font.MixedCase
                        text: qsTr("Locations of service")
                        onClicked: App.router.push("/app/location")
                    }
                    KitButton {
                        id: supportChatButton
                        objectName: "supportChatButton"
                        flat: true
                        font.capitalization: Font.MixedCase
                        text: qsTr("Vessa's digital assistant")
                        onClicked: page.controller.openSupportChat()
                    }
                    KitButton {
                        id: guestButton
                        objectName: "guestButton"
                        flat: true
                        font.capitalization: Font.MixedCase
                        visible: page.controller !== null && !page.controller.islamic
                        text: qsTr("Experience as a guest")
                        onClicked: App.router.push("/app/auth/guest")
                    }
                }
            }
            ToolButton {
                anchors.right: parent.right
                font.family: "MaterialIcons"
                font.pixelSize: 24
                text: "\ue8b8"
                onClicked: App.router.push("/app/settings")
            }
            BottomActionCard {
                id: form
                centred: true
                width: parent.width
                anchors.bottom: parent.bottom

                Label {
                    width: parent.width
                    font.bold: true
                    font.pixelSize: 22
                    text: qsTr("Sign in")
                }
                Row {
                    width: parent.width
                    visible: page.controller !== null && page.controller.showUnitChoice
                    spacing: 16
                    RadioButton {
                        text: qsTr("Conventional")
                        checked: page.controller !== null && !page.controller.islamic
                        onClicked: page.controller.selectUnit("RURE_BU")
                    }
                    RadioButton {
                        text: qsTr("Islamic")
                        checked: page.controller !== null && page.controller.islamic
                        onClicked: page.controller.selectUnit("RURE_IBU")
                    }
                }
                Label {
                    objectName: "userNameLabel"
                    width: parent.width
                    text: qsTr("Username")
                    color: KitPalette.primary
                    font.pixelSize: 12
                }
                TextField {
                    objectName: "userNameField"
                    width: parent.width
                    placeholderText: qsTr("Example format [xxxxxx]")
                    text: page.controller ? page.controller.userName : ""
                    onTextEdited: page.controller.userName = text
                }
                Label {
                    width: parent.width
                    visible: text !== ""
                    color: KitPalette.error
                    text: page.controller ? qsTr(page.controller.userNameError) : ""
                }
                Label {
                    objectName: "passwordLabel"
                    width: parent.width
                    text: qsTr("Password")
                    color: KitPalette.primary
                    font.pixelSize: 12
                }
                TextField {
                    objectName: "passwordField"
                    width: parent.width
                    echoMode: page.controller && !page.controller.obscurePassword ? TextInput.Normal : TextInput.Password
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                    // The password runs left to right, aligned to the end in Arabic.
                    LayoutMirroring.enabled: false
                    LayoutMirroring.childrenInherit: true
                    horizontalAlignment: page.LayoutMirroring.enabled ? TextInput.AlignRight : TextInput.AlignLeft
                    text: page.controller ? page.controller.password : ""
                    onTextEdited: page.controller.password = text
                    rightPadding: 44
                    ToolButton {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        font.family: "MaterialIcons"
                        font.pixelSize: 20
                        text: page.controller && page.controller.obscurePassword ? "\ue8f5" : "\ue8f4"
                        onClicked: page.controller.obscurePassword = !page.controller.obscurePassword
                    }
                }
                Label {
                    width: parent.width
                    visible: text !== ""
                    color: KitPalette.error
                    text: page.controller ? qsTr(page.controller.passwordError) : ""
                }
                Row {
                    width: parent.width
                    spacing: 4
                    Label { anchors.verticalCenter: parent.verticalCenter; text: qsTr("Forget your password?") }
                    KitButton {
                        flat: true
                        text: qsTr("click here")
                        onClicked: App.router.push("/app/auth/recovery")
                    }
                }
                AppButton {
                    objectName: "signInButton"
                    width: parent.width
                    text: qsTr("Sign in")
                    onClicked: page.controller.signIn("")
                }
                Flow {
                    width: parent.width
                    visible: page.controller !== null && !page.controller.islamic
                    spacing: 4
                    Label { height: 48; verticalAlignment: Text.AlignVCenter; text: qsTr("Don't have account?") }
                    KitButton {
                        objectName: "registerLink"
                        flat: true
                        text: qsTr("click here to register")
                        onClicked: page.controller.openRegistration()
                    }
                }
                Row {
                    visible: page.controller !== null && page.controller.islamic
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 8
                    Label { text: "PROVIDED BY" }
                    Image {
                        height: 24
                        fillMode: Image.PreserveAspectFit
                        source: App.tintedAssetUrl("assets/images/logo.svg", KitPalette.primary)
                    }
                }
            }
        }

        OtpView {
            controller: page.controller ? page.controller.otp : null
            showBack: true
        }

        NewPasswordStep {
            controller: page.controller ? page.controller.newPasswordStep : null
        }
    }

    PinSetupSheet {
        anchors.fill: parent
        visible: page.controller !== null && page.controller.pinSetupVisible
        controller: page.controller
    }
}
