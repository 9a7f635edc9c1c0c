import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui

// A payment-card number, grouped by four as it is typed. The number is
// always written left to right; it is never logged.
ColumnLayout {
    id: card

    property string label
    property alias text: field.text
    property alias prefix: prefixHolder.data
    property string errorText

    spacing: 4

    Text {
        text: card.label
        font.family: KitPalette.fontFamily
        font.pixelSize: 12
        color: KitPalette.onSurface
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 48
        radius: 10
        color: "transparent"
        border.width: 1
        border.color: card.errorText !== "" ? KitPalette.error : (KitPalette.dark ? "white" : "black")

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 12
            Item {
                id: prefixHolder
                implicitWidth: childrenRect.width
                implicitHeight: childrenRect.height
            }
            TextInput {
                id: field
                Layout.fillWidth: true
                // Left to right in every language, at the end side in Arabic.
                LayoutMirroring.enabled: false
                horizontalAlignment: card.LayoutMirroring.enabled ? TextInput.AlignRight : TextInput.AlignLeft
                inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                maximumLength: 22 // sixteen digits and their group spaces
                font.family: KitPalette.fontFamily
                font.pixelSize: 16
                color: KitPalette.onSurface
                onTextEdited: {
                    const digits = DigitFormatters.latinDigits(field.text).replace(/[^0-9]/g, "").slice(0, 16)
                    const caretDigits = DigitFormatters.latinDigits(field.text.slice(0, field.cursorPosition))
                                            .replace(/[^0-9]/g, "").length
                    const grouped = DigitFormatters.formatCardNumber(digits, Math.min(caretDigits, digits.length))
                    if (grouped.text !== field.text) {
                        field.text = grouped.text
                        field.cursorPosition = grouped.cursorPosition
                    }
                }
                Text {
                    anchors.fill: parent
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: field.horizontalAlignment === TextInput.AlignRight ? Text.AlignRight : Text.AlignLeft
                    visible: field.text === ""
                    text: "0000 0000 0000 0000"
                    font.pixelSize: 12
                    color: KitPalette.withAlpha(KitPalette.onSurface, 0.5)
                }
            }
        }
    }
    Text {
        visible: card.errorText !== ""
        text: card.errorText
        font.pixelSize: 12
        color: KitPalette.error
    }
}
