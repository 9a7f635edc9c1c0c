pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Transfers

// The "Add" tab: process type, from account, to account, Setup (frequency,
// start, end on a date or after a number of instances), Amount (amount,
// purpose for payees, note).
Item {
    id: form

    required property StandingInstructionController controller

    PageStateView {
        anchors.fill: parent
        pageState: form.controller.listState
        online: App.controller.networkStatus
        onRetry: form.controller.retry()
        content: StepFlowView {
            flow: StepFlow { count: 5; currentStep: form.controller.step }
            titles: [qsTr("Process type"), qsTr("From Account"), qsTr("To Account"), qsTr("Setup"), qsTr("Amount")]
            subtitles: [form.controller.processTypeLabel, form.controller.fromLabel, form.controller.toLabel,
                        form.controller.setupSummary, ""]
            contents: [typeStep, fromStep, toStep, setupStep, amountStep]
            controls: form.controller.step > 0 || form.controller.processType >= 0 ? buttons : null
        }
    }

    DatePickerDialog {
        id: picker
        objectName: "instructionDatePicker"
        property string which: "start"
        onPicked: date => form.controller.setPickedDate(picker.which, date)
    }
    function pickDate(which) {
        const dates = form.controller.pickerDates(which)
        picker.which = which
        picker.openOn(dates.start, dates.first, dates.last)
    }

    component ErrorLine: Text {
        visible: text !== ""
        color: KitPalette.error
        font.family: KitPalette.fontFamily
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }

    component DateField: KitTextField {
        id: dateField
        signal pick()
        readOnly: true
        Layout.fillWidth: true
        rightPadding: 40
        MouseArea {
            anchors.fill: parent
            onClicked: dateField.pick()
        }
        Text {
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: "\ue916"
            font.family: "Material Icons"
            font.pixelSize: 20
            color: KitPalette.primary
        }
    }

    Component {
        id: typeStep
        ChoiceChipGroup {
            objectName: "instructionTypeChips"
            width: parent ? parent.width : 0
            items: form.controller.processTypeChips
            onChosen: (item, index) => form.controller.chooseProcessType(item.value)
        }
    }

    Component {
        id: fromStep
        AccountChoiceList {
            objectName: "instructionFromAccounts"
            prefix: "instructionFrom_"
            accounts: form.controller.fromChoices
            selectedIndex: form.controller.fromIndex
            onChosen: index => form.controller.chooseFromAccount(index)
        }
    }

    Component {
        id: toStep
        AccountChoiceList {
            objectName: "instructionToAccounts"
            prefix: "instructionTo_"
            accounts: form.controller.toChoices
            selectedIndex: form.controller.toIndex
            onChosen: index => form.controller.chooseToAccount(index)
        }
    }

    Component {
        id: setupStep
        ColumnLayout {
            width: parent ? parent.width : 0
            spacing: 8
            AppDropdown {
                objectName: "frequencyDropdown"
                Layout.fillWidth: true
                label: qsTr("Payment frequency")
                items: form.controller.frequencyItems
                value: form.controller.frequencyIndex
                onPicked: value => form.controller.frequencyIndex = value
            }
            ErrorLine { text: form.controller.frequencyError }
            DateField {
                objectName: "instructionStartDate"
                placeholderText: qsTr("Start date")
                text: form.controller.startDate
                onPick: form.pickDate("start")
            }
            ErrorLine { objectName: "startDateError"; text: form.controller.startDateError }
            ChoiceChipGroup {
                objectName: "endKindChips"
                Layout.fillWidth: true
                items: form.controller.endKindChips
                onChosen: (item, index) => form.controller.chooseEndKind(index)
            }
            DateField {
                objectName: "instructionEndDate"
                visible: form.controller.endsOnDate
                placeholderText: qsTr("End date")
                text: form.controller.endDate
                onPick: form.pickDate("end")
            }
            ErrorLine { objectName: "endDateError"; visible: form.controller.endsOnDate && text !== ""; text: form.controller.endDateError }
            KitTextField {
                objectName: "instructionInstances"
                visible: !form.controller.endsOnDate
                Layout.fillWidth: true
                placeholderText: qsTr("Instances")
                inputMethodHints: Qt.ImhDigitsOnly
                validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                text: form.controller.instances
                onTextEdited: form.controller.instances = text
            }
            ErrorLine { objectName: "instancesError"; visible: !form.controller.endsOnDate && text !== ""; text: form.controller.instancesError }
        }
    }

    Component {
        id: amountStep
        Column {
            spacing: 12
            AmountQuantityField {
                id: amountField
                objectName: "instructionAmountField"
                width: parent.width
                exchange: form.controller.exchange
            }
            AppDropdown {
                objectName: "instructionPurpose"
                visible: form.controller.showPurpose
                width: parent.width
                label: qsTr("Purpose")
                items: form.controller.purposeItems
                value: form.controller.purposeIndex
                onPicked: value => form.controller.purposeIndex = value
            }
            KitTextArea {
                objectName: "instructionNote"
                width: parent.width
                placeholderText: qsTr("Enter your note")
                text: form.controller.note
                wrapMode: TextEdit.Wrap
                onTextChanged: form.controller.note = text
            }
        }
    }

    Component {
        id: buttons
        RowLayout {
            spacing: 12
            KitButton {
                objectName: "instructionPrevious"
                visible: form.controller.step > 0
                enabled: !form.controller.busy
                text: qsTr("Previous")
                flat: true
                onClicked: form.controller.previous()
            }
            AppButton {
                objectName: "instructionContinue"
                enabled: !form.controller.busy
                text: qsTr("Continue")
                onClicked: form.controller.continueTransfer()
            }
        }
    }
}
