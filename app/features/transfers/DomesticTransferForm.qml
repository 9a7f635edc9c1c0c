pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Transfers

// The domestic network form: operation type, from account, the receiving
// bank or wallet with the account number, amount with purpose and note.
Item {
    id: form

    required property DomesticTransferController controller

    PageStateView {
        anchors.fill: parent
        pageState: form.controller.listState
        online: App.controller.networkStatus
        emptyText: "You don't have enough accounts for transfer!"
        onRetry: form.controller.retry()
        content: StepFlowView {
            flow: StepFlow { count: form.controller.stepCount; currentStep: form.controller.step }
            titles: [qsTr("Operation type"), qsTr("From Account"), qsTr("To Account"), qsTr("Amount")]
            subtitles: [form.controller.operationLabel, form.controller.fromLabel, form.controller.bankSubtitle, ""]
            contents: [operationStep, debitStep, creditStep, amountStep]
            controls: buttons
        }
    }

    Component {
        id: operationStep
        SegmentRow {
            prefix: "operationType_"
            labels: form.controller.operationLabels
            current: form.controller.operationIndex
            onChosen: index => form.controller.chooseOperationType(index)
        }
    }

    Component {
        id: debitStep
        AccountChoiceList {
            prefix: "domesticDebitAccount_"
            accounts: form.controller.debitChoices
            selectedIndex: form.controller.debitIndex
            onChosen: index => form.controller.selectDebitAccount(index)
        }
    }

    Component {
        id: creditStep
        Column {
            spacing: 8
            SegmentRow {
                visible: !form.controller.bankPreset
                prefix: "bankKind_"
                labels: [qsTr("LOCALBANK"), qsTr("WALLET")]
                icons: ["\ue84f", "\ue850"]
                current: form.controller.bankKindIndex
                onChosen: index => form.controller.selectBankKind(index)
            }
            AppDropdown {
                objectName: "bankDropdown"
                visible: !form.controller.bankPreset
                width: parent.width
                label: qsTr("Receiver Bank or Beneficiary Bank")
                items: form.controller.bankItems
                value: form.controller.bankIndex
                onPicked: value => form.controller.selectBank(value)
            }
            RowLayout {
                width: parent.width
                spacing: 4
                KitTextField {
                    objectName: "domesticAccountNumberField"
                    Layout.fillWidth: true
                    placeholderText: qsTr("Enter account number here")
                    text: form.controller.accountNumber
                    inputMethodHints: Qt.ImhDigitsOnly
                    onTextEdited: form.controller.accountNumber = text
                }
                ToolButton {
                    objectName: "scanAccountButton"
                    visible: form.controller.operationIndex === 1 && form.controller.scanAvailable
                    font.family: "MaterialIcons"
                    font.pixelSize: 22
                    text: "\ue4f7"
                    onClicked: form.controller.scanDomesticAccount()
                }
                ToolButton {
                    objectName: "domesticFavouritesButton"
                    visible: form.controller.operationIndex !== 1
                    font.family: "MaterialIcons"
                    font.pixelSize: 22
                    text: "\ue7ef"
                    onClicked: form.controller.pickDomesticPayee()
                }
                KitButton {
                    objectName: "domesticValidateButton"
                    visible: form.controller.operationIndex !== 1
                    text: qsTr("Validate")
                    onClicked: form.controller.validateBeneficiary(true)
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
                objectName: "domesticAddToFavouritesCheck"
                visible: form.controller.showAddToFavourites
                text: qsTr("Add Payee to favorite list")
                checked: form.controller.addToFavourites
                onToggled: form.controller.addToFavourites = checked
            }
            Rectangle {
                visible: form.controller.beneficiaryName !== ""
                width: parent.width
                implicitHeight: beneficiary.implicitHeight + 16
                radius: 8
                color: "transparent"
                border.width: 1
                border.color: KitPalette.divider
                RowLayout {
                    id: beneficiary
                    x: 8
                    y: 8
                    width: parent.width - 16
                    Text {
                        text: qsTr("Beneficiary")
                        font.family: KitPalette.fontFamily
                        color: KitPalette.onSurface
                    }
                    Text {
                        objectName: "domesticBeneficiaryName"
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
                objectName: "domesticPurpose"
                width: parent.width
                label: qsTr("Purpose")
                items: []
                displayText: form.controller.purposeLabel
            }
            KitTextArea {
                objectName: "noteField"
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
                objectName: "transferPrevious"
                visible: form.controller.step > 0 && !(form.controller.step === 1 && form.controller.operationPreset)
                text: qsTr("Previous")
                flat: true
                onClicked: form.controller.previous()
            }
            AppButton {
                objectName: "transferContinue"
                visible: form.controller.step > 0 || form.controller.operationIndex >= 0
                text: qsTr("Continue")
                onClicked: form.controller.continueTransfer()
            }
        }
    }
}
