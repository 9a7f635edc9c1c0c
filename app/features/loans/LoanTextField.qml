pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui

// A labelled text field of the loan forms with its message under it: the
// error when there is one, else the helper text. It reports each edit;
// the owner keeps the text.
Column {
    id: field

    property string label
    property string hint
    property string text
    property string error
    property string helper
    property int lines: 1
    property int inputMethodHints: Qt.ImhNone
    // What a single-line field takes while typing (an amount's rule).
    property alias validator: single.validator
    signal edited(string text)

    spacing: 2

    // Each line starts at the reading side, whatever its text's own
    // direction (digits, a Latin name).
    Label {
        width: field.width
        horizontalAlignment: Text.AlignLeft
        text: field.label
        opacity: 0.7
        font.pixelSize: 12
    }
    KitTextField {
        id: single
        objectName: field.objectName + "Input"
        visible: field.lines === 1
        width: field.width
        horizontalAlignment: TextInput.AlignLeft
        placeholderText: field.hint
        text: field.text
        inputMethodHints: field.inputMethodHints
        onTextEdited: field.edited(single.text)
    }
    KitTextArea {
        id: multi
        objectName: field.objectName + "Area"
        visible: field.lines > 1
        width: field.width
        horizontalAlignment: TextEdit.AlignLeft
        wrapMode: TextEdit.Wrap
        placeholderText: field.hint
        text: field.text
        height: Math.max(implicitHeight, field.lines * 24 + 16)
        onTextChanged: if (multi.activeFocus) field.edited(multi.text)
    }
    Label {
        objectName: field.objectName + "Message"
        visible: text !== ""
        width: field.width
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: field.error !== "" ? KitPalette.error : KitPalette.withAlpha(KitPalette.onSurface, 0.7)
        text: field.error !== "" ? field.error : field.helper
    }
}
