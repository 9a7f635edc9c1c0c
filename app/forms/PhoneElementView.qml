import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Forms
import Zivra.Ui

// A phone number; a complete one is looked up by the form's owner, who
// may show its result under the field.
FormFieldFrame {
    id: view

    required property PhoneElement element

    label: view.element.label
    error: view.element.error
    help: typeof view.element.result === "string" ? view.element.result : ""
    focused: field.activeFocus

    RowLayout {
        width: parent.width
        height: 48
        KitTextField {
            id: field
            objectName: "phone_key_" + view.element.itemId
            Layout.fillWidth: true
            background: null
            leftPadding: 12
            rightPadding: 12
            enabled: view.element.enabled
            text: view.element.text
            maximumLength: view.element.maxLength >= 0 ? view.element.maxLength : 32767
            inputMethodHints: FormLayout.inputHints(view.element.keyboard)
            onTextEdited: {
                const kept = view.element.filtered(field.text)
                if (kept !== field.text)
                    field.text = kept
                view.element.edit(kept)
            }
        }
        BusyIndicator {
            visible: view.element.busy
            running: view.element.busy
            Layout.preferredWidth: 30
            Layout.preferredHeight: 30
        }
    }
}
