import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui
import Zivra.Payees

// The editor's number field: its label, hint, length and button follow the
// payee kind (account number with "Validate", or phone number with the
// contacts button).
Column {
    id: field

    property PayeeGroupsController controller

    readonly property int kind: field.controller ? field.controller.payeeType : 0
    readonly property bool phone: field.kind === 1

    spacing: 4

    Label {
        width: field.width
        text: qsTr(field.phone ? "Phone Number" : "Account number")
        color: KitPalette.primary
        font.pixelSize: 12
    }
    Row {
        width: field.width
        spacing: 8
        TextField {
            id: input
            objectName: "numberField"
            width: parent.width - (validate.visible ? validate.width + 8 : 0) - (contact.visible ? contact.width + 8 : 0)
            placeholderText: qsTr(field.phone ? "Phone Number" : "Enter account number here")
            inputMethodHints: field.phone ? Qt.ImhDigitsOnly : Qt.ImhNone
            maximumLength: field.kind === 0 ? 20 : (field.phone ? 9 : 32767)
            readOnly: field.controller ? field.controller.numberReadOnly : false
            text: field.controller ? field.controller.number : ""
            // Set to the start side: digits still run left to right (their own
            // direction), and the Arabic hint sits on the right like the other fields.
            horizontalAlignment: Text.AlignLeft
            onTextEdited: {
                field.controller.number = text
                if (text !== field.controller.number)
                    text = field.controller.number
            }
        }
        KitButton {
            id: validate
            objectName: "validateButton"
            visible: field.kind === 0 && !(field.controller && field.controller.numberReadOnly)
            anchors.verticalCenter: input.verticalCenter
            text: qsTr("Validate")
            onClicked: field.controller.checkInternalAccount()
        }
        ToolButton {
            id: contact
            objectName: "contactButton"
            visible: field.phone && !(field.controller && field.controller.numberReadOnly)
            anchors.verticalCenter: input.verticalCenter
            contentItem: KitIcon { glyph: "\ue0ba"; color: KitPalette.primary }
            onClicked: field.controller.pickContact()
        }
    }
    Label {
        width: field.width
        visible: text !== ""
        color: KitPalette.error
        text: field.controller && field.controller.numberError !== "" ? qsTr(field.controller.numberError) : ""
    }
}
