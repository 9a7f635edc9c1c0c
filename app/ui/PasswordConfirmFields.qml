pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui

// The new password with its live checklist, and its confirmation. One
// visibility toggle serves both fields. Neither text is logged.
Column {
    id: fields

    property string newPasswordLabel: "New password"
    property string newPasswordHint: "Enter new password"
    property string confirmationLabel: "Confirm password"
    property string confirmationHint: "Enter password again"
    readonly property PasswordRulesState rules: passwordRules
    property alias newPassword: newField.text
    property alias confirmation: confirmField.text
    property string newPasswordError
    property string confirmationError

    // Runs both validators; true when the texts may be saved.
    function validate() {
        fields.newPasswordError = qsTr(fields.rules.validateNewPassword(newField.text))
        fields.confirmationError = qsTr(fields.rules.validateConfirmation(confirmField.text))
        return fields.newPasswordError === "" && fields.confirmationError === ""
    }

    spacing: 0

    PasswordRulesState { id: passwordRules }

    Label {
        // As wide as the fields: the text starts on the language's side.
        width: fields.width
        text: (qsTr(fields.newPasswordLabel))
        color: fields.rules.highlightRules ? KitPalette.error : KitPalette.onSurface
        font.pixelSize: 12
    }
    TextField {
        id: newField
        width: fields.width
        placeholderText: (qsTr(fields.newPasswordHint))
        echoMode: fields.rules.obscured ? TextInput.Password : TextInput.Normal
        inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
        Material.accent: fields.rules.highlightRules ? KitPalette.error : KitPalette.primary
        rightPadding: fields.LayoutMirroring.enabled ? 0 : 44
        leftPadding: fields.LayoutMirroring.enabled ? 44 : 0
        horizontalAlignment: TextInput.AlignLeft
        onTextEdited: fields.rules.newPasswordChanged(newField.text)
        ToolButton {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            contentItem: KitIcon { glyph: fields.rules.obscured ? "\ue8f4" : "\ue8f5"; size: 20 }
            onClicked: fields.rules.toggleObscured()
        }
    }
    Label {
        width: fields.width
        visible: fields.newPasswordError !== ""
        text: fields.newPasswordError
        color: KitPalette.error
        wrapMode: Text.Wrap
        maximumLineCount: 5
        font.pixelSize: 12
    }
    Item { width: 1; height: 8 }
    PasswordChecklist {
        width: fields.width
        rules: fields.rules
    }
    Item { width: 1; height: 24 }
    Label {
        // As wide as the fields: the text starts on the language's side.
        width: fields.width
        text: (qsTr(fields.confirmationLabel))
        color: KitPalette.onSurface
        font.pixelSize: 12
    }
    TextField {
        id: confirmField
        width: fields.width
        placeholderText: (qsTr(fields.confirmationHint))
        echoMode: fields.rules.obscured ? TextInput.Password : TextInput.Normal
        inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
        horizontalAlignment: TextInput.AlignLeft
        onTextEdited: fields.rules.confirmationChanged(confirmField.text)
    }
    Label {
        width: fields.width
        visible: fields.confirmationError !== ""
        text: fields.confirmationError
        color: KitPalette.error
        font.pixelSize: 12
    }
}
