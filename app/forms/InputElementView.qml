import QtQuick
import QtQuick.Controls.Material
import Zivra.Forms
import Zivra.Ui

// A text entry: the value is taken when the form is saved.
FormFieldFrame {
    id: view

    required property InputElement element

    label: view.element.label
    help: view.element.helperText
    error: view.element.error
    focused: field.activeFocus

    KitTextArea {
        id: field
        objectName: "formInput_" + view.element.itemId
        width: parent.width
        height: view.element.multiline ? Math.max(implicitHeight, 3 * font.pixelSize * 1.5 + 24) : 48
        background: null
        leftPadding: 12
        rightPadding: 12
        verticalAlignment: view.element.multiline ? Text.AlignTop : Text.AlignVCenter
        wrapMode: view.element.multiline ? TextEdit.Wrap : TextEdit.NoWrap
        enabled: view.element.enabled
        text: view.element.text
        inputMethodHints: FormLayout.inputHints(view.element.keyboard)
        Keys.onReturnPressed: event => event.accepted = !view.element.multiline
        onTextChanged: {
            const kept = view.element.filtered(field.text)
            if (kept !== field.text) {
                field.text = kept
                field.cursorPosition = kept.length
                return
            }
            view.element.setText(kept)
        }
    }
}
