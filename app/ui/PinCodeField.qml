pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Ui

// The four-digit code entry of the lock screen and the code step: four cells,
// always left to right; typing goes into one hidden field, which outlives a
// change of the owner's state, so the typed text stays. `text` is what the
// owner holds (written in when it differs), `edited` hands every change back
// in Latin digits; `obscured` draws typed digits as dots.
Item {
    id: cells

    property string text
    property bool obscured: false
    readonly property int length: 4
    signal edited(string text)

    function focusCells() { input.forceActiveFocus() }

    implicitWidth: row.implicitWidth
    implicitHeight: 56
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    TextInput {
        id: input
        objectName: "pinCodeInput"
        width: 1
        height: 1
        opacity: 0
        text: cells.text
        maximumLength: cells.length
        inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
        // Arabic-Indic digits are typed digits too; the code goes on in Latin ones.
        validator: RegularExpressionValidator { regularExpression: /[0-9٠-٩]*/ }
        onTextEdited: cells.edited(DigitFormatters.latinDigits(text))
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 12

        Repeater {
            model: cells.length
            delegate: Rectangle {
                id: cell
                required property int index
                width: 48
                height: 56
                radius: 8
                color: KitPalette.surface
                border.width: input.activeFocus && cell.index === input.text.length ? 2 : 1
                border.color: input.activeFocus && cell.index === input.text.length ? KitPalette.primary : KitPalette.outline

                Text {
                    anchors.centerIn: parent
                    color: KitPalette.onSurface
                    font.pixelSize: 22
                    font.bold: true
                    text: cell.index < cells.text.length ? (cells.obscured ? "\u2022" : cells.text.charAt(cell.index)) : ""
                }
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: input.forceActiveFocus()
    }
}
