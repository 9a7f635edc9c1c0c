import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Auth

// "/app/auth/firstLoginFlow": the server's first-login steps.
Page {
    id: page

    property RouteRecord route
    required property FirstLoginFlowController controller
    property bool standalone

    function err(key) { return page.controller && page.controller.errors[key] ? qsTr(page.controller.errors[key]) : "" }

    background: Rectangle { color: KitPalette.background }
    header: KitToolBar {
        Material.background: KitPalette.surface
        RowLayout {
            anchors.fill: parent
            ToolButton {
                font.family: "MaterialIcons"
                font.pixelSize: 24
                text: "\ue5c4"
                transform: Scale { origin.x: 24; xScale: page.LayoutMirroring.enabled ? -1 : 1 }
                onClicked: page.controller.leave()
            }
            Label { Layout.fillWidth: true; font.pixelSize: 20; text: qsTr("Account setup") }
        }
    }

    Label {
        anchors.centerIn: parent
        visible: page.controller !== null && page.controller.status === "empty"
        text: qsTr("No data available right now!")
    }

    StackLayout {
        anchors.fill: parent
        visible: page.controller !== null && page.controller.stepKind !== ""
        currentIndex: !page.controller ? 0
                    : page.controller.stepKind === "ACCEPT_TERMS_CONDS" ? 0
                    : page.controller.stepKind === "FORCE_CHANGE_PASSWORD" ? 1 : 2

        Item {
            ScrollView {
                anchors.fill: parent
                anchors.margins: 16
                anchors.bottomMargin: termsCard.height
                Label {
                    objectName: "firstLoginTermsText"
                    width: Math.min(900, page.width - 32)
                    wrapMode: Text.Wrap
                    lineHeight: 1.3
                    text: page.controller ? page.controller.termsText : ""
                }
            }
            BottomActionCard {
                id: termsCard
                width: parent.width
                anchors.bottom: parent.bottom
                Label { font.bold: true; text: qsTr("Terms and conditions") }
                CheckBox {
                    objectName: "firstLoginTermsCheck"
                    enabled: page.controller !== null && page.controller.termsText !== ""
                    text: qsTr("I have read Terms and conditions")
                    checked: page.controller ? page.controller.termsAccepted : false
                    onToggled: page.controller.termsAccepted = checked
                }
                AppButton {
                    enabled: page.controller !== null && page.controller.termsAccepted
                    text: qsTr("Continue")
                    onClicked: page.controller.acceptTermsStep()
                }
            }
        }
        Item {
            AuthBackdrop { anchors.fill: parent }
            BottomActionCard {
                centred: true
                width: parent.width
                anchors.bottom: parent.bottom
                Label { font.bold: true; font.pixelSize: 20; text: qsTr("Change password") }
                TextField {
                    width: parent.width
                    placeholderText: qsTr("Current password")
                    echoMode: TextInput.Password
                    LayoutMirroring.enabled: false
                    LayoutMirroring.childrenInherit: true
                    horizontalAlignment: page.LayoutMirroring.enabled ? TextInput.AlignRight : TextInput.AlignLeft
                    onTextEdited: page.controller.oldPassword = text
                }
                Label { visible: text !== ""; color: KitPalette.error; text: page.err("oldPassword") }
                PasswordConfirmFields {
                    id: fields
                    width: parent.width
                    newPasswordError: page.err("newPassword")
                    confirmationError: page.err("confirmation")
                    onNewPasswordChanged: if (page.controller) page.controller.newPassword = fields.newPassword
                    onConfirmationChanged: if (page.controller) page.controller.confirmation = fields.confirmation
                }
                AppButton {
                    anchors.right: parent.right
                    text: qsTr("Confirm")
                    onClicked: page.controller.submitPasswordStep()
                }
            }
        }
        Item {
            AuthBackdrop { anchors.fill: parent }
            BottomActionCard {
                centred: true
                width: parent.width
                anchors.bottom: parent.bottom
                Label { font.bold: true; font.pixelSize: 20; text: qsTr("Security Questions") }
                TextField {
                    width: parent.width
                    placeholderText: qsTr("Answer 1")
                    onTextEdited: page.controller.answer = text
                }
                Label { visible: text !== ""; color: KitPalette.error; text: page.err("answer") }
                Row {
                    spacing: 12
                    AppButton { text: qsTr("Skip"); onClicked: page.controller.skipSecurityStep() }
                    AppButton { text: qsTr("Confirm"); onClicked: page.controller.confirmSecurityStep() }
                }
            }
        }
    }
}
