pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Accounts

// The filter sheet's content: period, dates, type, amount kind and amounts.
// Every value lives in the controller, so a reopened sheet shows the same.
Flickable {
    id: form

    required property TransactionHistoryController controller

    objectName: "transactionFilterForm"
    implicitWidth: 360
    implicitHeight: 300
    // Qt 6.4's QML types give Qt.inputMethod as a plain QObject.
    contentHeight: column.implicitHeight + Qt.inputMethod.keyboardRectangle.height // qmllint disable type
    clip: true
    ScrollBar.vertical: ScrollBar {}

    component Chips: Flow {
        id: chips
        required property ChoiceListModel choices
        required property string group
        signal chosen(int value)
        Layout.fillWidth: true
        spacing: 6
        Repeater {
            model: chips.choices
            // Drawn as the kit's chips: the selected one filled.
            delegate: KitButton {
                id: chip
                required property int number
                required property string label
                required property bool selected
                objectName: chips.group + "_" + chip.number
                flat: true
                padding: 12
                topPadding: 6
                bottomPadding: 6
                topInset: 0
                bottomInset: 0
                font.family: KitPalette.fontFamily
                text: chip.label
                contentItem: Text {
                    text: chip.text
                    font: chip.font
                    color: chip.selected ? KitPalette.onPrimary : KitPalette.onSurface
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: 20
                    color: chip.selected ? KitPalette.primary : KitPalette.surfaceContainerHigh
                }
                onClicked: chips.chosen(chip.number)
            }
        }
    }
    component Field: ColumnLayout {
        id: field
        required property string name
        required property string label
        property alias text: input.text
        property bool dateField: false
        signal edited(string text)
        signal tapped()
        Layout.fillWidth: true
        spacing: 2
        TextField {
            id: input
            objectName: field.name + "Field"
            Layout.fillWidth: true
            placeholderText: field.label
            inputMethodHints: field.dateField ? Qt.ImhDate : Qt.ImhFormattedNumbersOnly
            validator: field.dateField ? null : amountPattern
            onTextEdited: field.edited(input.text)
            TapHandler { enabled: field.dateField; onTapped: field.tapped() }
        }
        Label {
            objectName: field.name + "Error"
            visible: text !== ""
            color: "#F44336"
            font.pixelSize: 12
            text: form.controller.fieldErrors[field.name] ?? ""
        }
    }
    RegularExpressionValidator { id: amountPattern; regularExpression: /[0-9]*[.]?[0-9]*/ }

    ColumnLayout {
        id: column
        x: 12
        width: form.width - 24
        spacing: 8

        Label { font.bold: true; font.capitalization: Font.AllUppercase; text: qsTr("Period") }
        Chips {
            group: "period"
            choices: form.controller.periodChoices
            onChosen: value => form.controller.choosePeriod(value)
        }
        RowLayout {
            visible: form.controller.dateRange
            Layout.fillWidth: true
            Field {
                name: "fromDate"
                label: qsTr("From date")
                dateField: true
                text: form.controller.fromDateText
                onEdited: text => form.controller.setFromDateText(text)
                onTapped: form.controller.requestDatePick("from")
            }
            Field {
                name: "toDate"
                label: qsTr("To date")
                dateField: true
                text: form.controller.toDateText
                onEdited: text => form.controller.setToDateText(text)
                onTapped: form.controller.requestDatePick("to")
            }
        }
        Label { font.bold: true; font.capitalization: Font.AllUppercase; text: qsTr("Transaction Type") }
        Chips {
            group: "type"
            choices: form.controller.typeChoices
            onChosen: value => form.controller.chooseType(value)
        }
        Label { font.bold: true; font.capitalization: Font.AllUppercase; text: qsTr("Amount") }
        Chips {
            group: "amount"
            choices: form.controller.amountChoices
            onChosen: value => form.controller.chooseAmountKind(value)
        }
        Field {
            visible: form.controller.selectedAmountKind === 1
            name: "equalAmount"
            label: qsTr("Equal amount")
            text: form.controller.equalAmountText
            onEdited: text => form.controller.setEqualAmountText(text)
        }
        RowLayout {
            Layout.fillWidth: true
            Field {
                visible: form.controller.selectedAmountKind === 2 || form.controller.selectedAmountKind === 4
                name: "fromAmount"
                label: qsTr("From amount")
                text: form.controller.fromAmountText
                onEdited: text => form.controller.setFromAmountText(text)
            }
            Field {
                visible: form.controller.selectedAmountKind === 2 || form.controller.selectedAmountKind === 3
                name: "toAmount"
                label: qsTr("To amount")
                text: form.controller.toAmountText
                onEdited: text => form.controller.setToAmountText(text)
            }
        }
    }
}
