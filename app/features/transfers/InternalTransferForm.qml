pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Transfers

// The "Money Transfer" form: from account, to account (customer number or
// a saved payee), amount with purpose and note.
Item {
    id: form

    required property InternalTransferController controller

    PageStateView {
        anchors.fill: parent
        pageState: form.controller.listState
        online: App.controller.networkStatus
        emptyText: "You don't have enough accounts for transfer!"
        onRetry: form.controller.retry()
        content: StepFlowView {
            id: stepper
            flow: StepFlow { count: form.controller.stepCount; currentStep: form.controller.step }
            titles: [qsTr("From Account"), qsTr("To Account"), qsTr("Amount")]
            subtitles: [form.controller.fromLabel, form.controller.toLabel, ""]
            contents: [debitStep, creditStep, amountStep]
            controls: form.controller.step > 0 ? buttons : null
        }
    }

    Component {
        id: debitStep
        AccountChoiceList {
            objectName: "debitAccounts"
            prefix: "debitAccount_"
            accounts: form.controller.debitChoices
            selectedIndex: form.controller.debitIndex
            onChosen: index => form.controller.selectDebitAccount(index)
        }
    }

    Component {
        id: creditStep
        Column {
            spacing: 8
            RowLayout {
                width: parent.width
                spacing: 4
                KitTextField {
                    objectName: "accountNumberField"
                    Layout.fillWidth: true
                    placeholderText: qsTr("Enter the customer number (7 digits)")
                    text: form.controller.accountNumber
                    inputMethodHints: Qt.ImhDigitsOnly
                    onTextEdited: form.controller.accountNumber = text
                }
                ToolButton {
                    objectName: "favouritePayeesButton"
                    font.family: "MaterialIcons"
                    font.pixelSize: 22
                    text: "\ue7ef"
                    onClicked: form.controller.pickInternalPayee()
                }
                KitButton {
                    objectName: "validateButton"
                    text: qsTr("Validate")
                    onClicked: form.controller.validateCreditCustomer(true)
                }
            }
            Text {
                visible: form.controller.accountNumberError !== ""
                text: form.controller.accountNumberError
                color: KitPalette.error
                font.family: KitPalette.fontFamily
                font.pixelSize: 12
            }
            CheckBox {
                objectName: "addToFavouritesCheck"
                visible: form.controller.showAddToFavourites
                text: qsTr("Add Payee to favorite list")
                checked: form.controller.addToFavourites
                onToggled: form.controller.addToFavourites = checked
            }
            Rectangle {
                visible: form.controller.creditChoices.length > 0
                width: parent.width
                implicitHeight: box.implicitHeight + 16
                radius: 8
                color: "transparent"
                border.width: 1
                border.color: KitPalette.divider
                Column {
                    id: box
                    x: 8
                    y: 8
                    width: parent.width - 16
                    spacing: 4
                    RowLayout {
                        visible: form.controller.beneficiaryName !== ""
                        width: parent.width
                        Text {
                            text: qsTr("Beneficiary")
                            font.family: KitPalette.fontFamily
                            color: KitPalette.onSurface
                        }
                        Text {
                            objectName: "beneficiaryName"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignRight
                            elide: Text.ElideRight
                            text: form.controller.beneficiaryName
                            font.family: KitPalette.fontFamily
                            font.weight: Font.DemiBold
                            color: KitPalette.onSurface
                        }
                        Text {
                            text: "\ue86c"
                            font.family: "MaterialIcons"
                            font.pixelSize: 18
                            color: "#4CAF50"
                        }
                    }
                    Text {
                        text: qsTr("Account")
                        font.family: KitPalette.fontFamily
                        color: KitPalette.onSurface
                    }
                    AccountChoiceList {
                        width: parent.width
                        prefix: "creditAccount_"
                        accounts: form.controller.creditChoices
                        selectedIndex: form.controller.creditIndex
                        onChosen: index => form.controller.selectCreditAccount(index)
                    }
                }
            }
        }
    }

    Component {
        id: amountStep
        Column {
            spacing: 12
            AmountQuantityField {
                id: amountField
                objectName: "amountField"
                width: parent.width
                exchange: form.controller.exchange
            }
            AppDropdown {
                objectName: "purposeDropdown"
                width: parent.width
                label: qsTr("Purpose")
                items: form.controller.purposeItems
                value: form.controller.purposeIndex
                onPicked: value => form.controller.purposeIndex = value
            }
            Text {
                visible: form.controller.purposeError !== ""
                text: form.controller.purposeError
                color: KitPalette.error
                font.family: KitPalette.fontFamily
                font.pixelSize: 12
            }
            LimitedTextArea {
                id: noteField
                objectName: "noteField"
                width: parent.width
                placeholderText: qsTr("Enter your note")
                maximumLength: form.controller.noteLimit
                text: form.controller.note
                onTextChanged: form.controller.note = noteField.text
            }
        }
    }

    Component {
        id: buttons
        RowLayout {
            spacing: 12
            KitButton {
                objectName: "transferPrevious"
                text: qsTr("Previous")
                flat: true
                onClicked: form.controller.previous()
            }
            AppButton {
                objectName: "transferContinue"
                text: qsTr("Continue")
                onClicked: form.controller.continueTransfer()
            }
        }
    }
}
