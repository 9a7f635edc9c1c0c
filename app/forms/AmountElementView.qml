import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui
import Zivra.Forms

// An amount with its currency in front, the fee mode list at the end and,
// with a fee, the fee and the total under it.
Column {
    id: view

    required property AmountElement element

    spacing: 8

    FormFieldFrame {
        width: parent.width
        label: view.element.label
        help: view.element.hint
        error: view.element.error
        focused: field.activeFocus

        RowLayout {
            width: parent.width
            height: 48
            spacing: 4
            Label {
                Layout.leftMargin: 12
                objectName: "amount_currency_" + view.element.itemId
                text: qsTr(view.element.currency) + " "
            }
            TextField {
                id: field
                objectName: "amount_key_" + view.element.itemId
                Layout.fillWidth: true
                background: null
                // Beside its currency in both directions.
                horizontalAlignment: Text.AlignLeft
                readOnly: !view.element.enabled
                text: view.element.text
                inputMethodHints: FormLayout.inputHints(view.element.keyboard)
                onTextEdited: {
                    const kept = view.element.filtered(field.text)
                    if (kept !== field.text)
                        field.text = kept
                    view.element.edit(kept)
                }
            }
            AppDropdown {
                visible: view.element.options.length > 1
                Layout.preferredWidth: 160
                Layout.fillHeight: true
                objectName: "amountOptions_" + view.element.itemId
                hideUnderline: true
                tileMode: false
                elevation: 0
                label: view.element.feeLabel
                items: view.element.choiceItems
                value: view.element.chosenIndex
                onPicked: v => view.element.chooseOption(v)
            }
        }
    }
    Rectangle {
        objectName: "amountSummary"
        visible: view.element.showsSummary
        width: parent.width
        height: 40
        radius: 10
        color: KitPalette.surfaceContainerHigh
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            Label { text: view.element.feeLabel }
            Item { Layout.fillWidth: true }
            Label { objectName: "amountFee"; text: view.element.feeText }
            Rectangle { width: 1; height: 20; color: KitPalette.divider }
            Label { text: qsTr("Total") }
            Item { Layout.fillWidth: true }
            Label { objectName: "amountTotal"; text: view.element.totalText }
        }
    }
}
