import QtQuick
import QtQuick.Controls.Material
import QtQuick.Dialogs
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Payees

// The desktop's contact picker: a name and number typed in, or one contact
// of a vCard file. Closes with {name, number}, or with nothing on cancel.
Rectangle {
    id: dialog

    required property OverlayEntry entry
    property string error

    objectName: "contactPickerDialog"
    // Centred by the overlay, which takes the size the dialog gives itself.
    width: Math.min(420, (Window.width > 0 ? Window.width : 452) - 32)
    height: column.implicitHeight + 32
    radius: 12
    color: KitPalette.surface

    FileDialog {
        id: files
        title: qsTr("Import a contact card")
        nameFilters: [qsTr("Contact cards") + " (*.vcf *.vcard)"]
        onAccepted: {
            const contact = VCardReader.readContact(files.selectedFile)
            if (contact.error) {
                dialog.error = contact.error
            } else {
                dialog.error = ""
                nameField.text = contact.name
                numberField.text = contact.number
            }
        }
    }

    Column {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 8

        Label { width: parent.width; font.pixelSize: 18; font.bold: true; text: qsTr("Choose a contact") }
        Label { width: parent.width; text: qsTr("Name"); color: KitPalette.primary; font.pixelSize: 12 }
        KitTextField { id: nameField; objectName: "contactNameField"; width: parent.width }
        Label { width: parent.width; text: qsTr("Phone Number"); color: KitPalette.primary; font.pixelSize: 12 }
        KitTextField {
            id: numberField
            objectName: "contactNumberField"
            width: parent.width
            inputMethodHints: Qt.ImhDialableCharactersOnly
            LayoutMirroring.enabled: false
        }
        Label {
            width: parent.width
            visible: dialog.error !== ""
            wrapMode: Text.WordWrap
            color: KitPalette.error
            text: qsTr(dialog.error)
        }
        KitButton {
            objectName: "contactImportButton"
            // On the start side in either direction (a column does not mirror).
            anchors.left: parent.left
            flat: true
            text: qsTr("Import a contact card")
            onClicked: files.open()
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            KitButton {
                objectName: "contactCancelButton"
                flat: true
                text: qsTr("Cancel")
                onClicked: dialog.entry.close()
            }
            AppButton {
                objectName: "contactChooseButton"
                backgroundColor: KitPalette.primary
                textColor: KitPalette.onPrimary
                enabled: numberField.text.trim() !== ""
                text: qsTr("Choose")
                onClicked: dialog.entry.close({ name: nameField.text, number: numberField.text })
            }
        }
    }
}
