pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui

// A text field of the gift forms with its message under it: an amount of
// `amountCurrency` (the kit's amount rule) when that is set, digits only
// (at most `digits`) when `digits` is set, `lines` lines of text otherwise,
// a contacts button when `onContacts` is connected.
Column {
    id: box

    property string hint
    property string value
    property string error
    property int digits: 0
    property string amountCurrency
    property int lines: 1
    signal edited(string text)
    signal contacts()

    spacing: 2

    TextField {
        id: field
        objectName: box.objectName + "Input"
        width: box.width
        visible: box.lines === 1
        placeholderText: box.hint
        text: box.value
        maximumLength: box.digits > 0 ? box.digits : 32767
        inputMethodHints: box.amountCurrency !== "" ? Qt.ImhFormattedNumbersOnly
                                                    : box.digits > 0 ? Qt.ImhDigitsOnly : Qt.ImhNone
        validator: RegularExpressionValidator {
            regularExpression: box.amountCurrency !== "" ? AmountRules.typingExpression(box.amountCurrency, false)
                                                         : box.digits > 0 ? /[0-9]*/ : /.*/
        }
        onTextEdited: box.edited(text)
    }
    LimitedTextArea {
        objectName: box.objectName + "Area"
        width: box.width
        visible: box.lines > 1
        placeholderText: box.hint
        maximumLength: 80
        text: box.value
        onTextChanged: if (length <= maximumLength && text !== box.value) box.edited(text)
    }
    Text {
        visible: box.error !== ""
        width: box.width
        wrapMode: Text.Wrap
        font.family: KitPalette.fontFamily
        font.pixelSize: 12
        color: KitPalette.error
        text: box.error
    }
}
