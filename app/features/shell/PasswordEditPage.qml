pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Shell

// "/app/profile/passwordChange": the current password and a new one twice.
// No typed text is logged or kept after the request.
Page {
    id: page

    property RouteRecord route
    required property PasswordEditController controller

    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        PageHeader {
            anchors.fill: parent
            route: page.route
            title: qsTr("Edit Password")
            onBack: App.router.back()
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: form.implicitHeight + 40
        clip: true
        ColumnLayout {
            id: form
            x: 20
            y: 20
            width: Math.min(parent.width - 40, 600)
            spacing: 6
            Label { text: qsTr("Current password"); font.pixelSize: 12 }
            RowLayout {
                Layout.fillWidth: true
                KitIcon { glyph: "\ue897"; color: KitPalette.onSurfaceVariant }
                TextField {
                    id: currentField
                    objectName: "currentPasswordField"
                    Layout.fillWidth: true
                    echoMode: TextInput.Password
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhHiddenText
                    LayoutMirroring.enabled: false
                    horizontalAlignment: App.strings && App.strings.languageCode === "ar" ? TextInput.AlignRight
                                                                                          : TextInput.AlignLeft
                    onTextEdited: page.controller.validateCurrent(text)
                }
            }
            Label {
                visible: page.controller && page.controller.currentError !== ""
                text: page.controller ? page.controller.currentError : ""
                color: KitPalette.error
                font.pixelSize: 12
            }
            PasswordConfirmFields {
                id: pair
                objectName: "newPasswordFields"
                Layout.fillWidth: true
            }
            Item { Layout.preferredHeight: 8 }
            AppButton {
                objectName: "passwordSaveButton"
                Layout.fillWidth: true
                text: qsTr("Save")
                enabled: page.controller && !page.controller.sending
                onClicked: {
                    const valid = pair.validate()
                    page.controller.submitPasswordChange(currentField.text, pair.newPassword, pair.confirmation, valid)
                }
            }
        }
    }
}
