import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui
import Zivra.Forms

// A card number in groups of four, left to right in both languages, with
// the brand at its end once the number is complete.
FormFieldFrame {
    id: view

    required property CreditCardElement element

    label: view.element.label
    help: view.element.helperText
    error: view.element.error
    focused: field.activeFocus

    RowLayout {
        width: parent.width
        height: 48
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        TextField {
            id: field
            objectName: "card_key_" + view.element.itemId
            Layout.fillWidth: true
            background: null
            leftPadding: 12
            enabled: view.element.enabled
            horizontalAlignment: Text.AlignLeft
            placeholderText: view.element.placeholder
            text: DigitFormatters.spacedCardNumber(view.element.text)
            inputMethodHints: FormLayout.inputHints(view.element.keyboard)
            onTextEdited: {
                const shaped = view.element.format(field.text, field.cursorPosition)
                if (shaped.text !== field.text) {
                    field.text = shaped.text
                    field.cursorPosition = shaped.cursorPosition
                }
                view.element.edit(shaped.text)
            }
        }
        Image {
            objectName: "IssuerIcon"
            visible: view.element.logo !== ""
            Layout.preferredWidth: 30
            Layout.preferredHeight: 15
            Layout.leftMargin: 4
            Layout.rightMargin: 12
            source: view.element.logoSource
            sourceSize.width: 60
            sourceSize.height: 30
            fillMode: Image.PreserveAspectFit
            Accessible.name: view.element.brand
        }
    }
}
