pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Ui
import Zivra.Remittances

// The receiver's details in the order the quote lists them: the grid of
// name fields where the list places it, the phone with its contacts
// button, the composed full name; then a note and a message.
Column {
    id: fields

    required property OrvoSendController controller

    spacing: 8

    Repeater {
        model: fields.controller.beneficiaryRows
        delegate: Loader {
            id: row
            required property var modelData
            width: fields.width
            // Rows of their own files: a row made inside a delegate.
            source: row.modelData.kind === "names" ? "OrvoNameFields.qml"
                    : row.modelData.kind === "mobile" ? "OrvoMobileField.qml" : "OrvoFullNameRow.qml"
            Binding {
                target: row.item
                property: "entry"
                value: row.modelData
                when: row.item !== null
            }
            Binding {
                target: row.item
                property: "controller"
                value: fields.controller
                when: row.item !== null
            }
        }
    }

    KitTextField {
        objectName: "orvoNoteField"
        width: fields.width
        placeholderText: qsTr("Note")
        text: fields.controller.note
        onTextEdited: fields.controller.note = text
    }
    KitTextField {
        objectName: "orvoMessageField"
        width: fields.width
        placeholderText: qsTr("Message_to_Beneficiary")
        text: fields.controller.message
        onTextEdited: fields.controller.message = text
    }
}
