pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Transfers

// The "Self Transfer" form: from account, to account, amount with a note.
Item {
    id: form

    required property SelfTransferController controller

    PageStateView {
        anchors.fill: parent
        pageState: form.controller.listState
        online: App.controller.networkStatus
        emptyText: "You don't have enough accounts for transfer!"
        onRetry: form.controller.retry()
        content: StepFlowView {
            flow: StepFlow { count: form.controller.stepCount; currentStep: form.controller.step }
            titles: [qsTr("From Account"), qsTr("To Account"), qsTr("Amount")]
            subtitles: [form.controller.fromLabel, form.controller.toLabel, ""]
            contents: [debitStep, creditStep, amountStep]
            controls: buttons
        }
    }

    Component {
        id: debitStep
        AccountChoiceList {
            objectName: "selfDebitAccounts"
            prefix: "selfDebitAccount_"
            accounts: form.controller.debitChoices
            selectedIndex: form.controller.debitIndex
            onChosen: index => form.controller.selectDebitAccount(index)
        }
    }

    Component {
        id: creditStep
        Item {
            implicitHeight: form.controller.creditChoices.length > 0 ? credits.implicitHeight : none.implicitHeight
            AccountChoiceList {
                id: credits
                visible: form.controller.creditChoices.length > 0
                prefix: "selfCreditAccount_"
                accounts: form.controller.creditChoices
                selectedIndex: form.controller.creditIndex
                onChosen: index => form.controller.selectCreditAccount(index)
            }
            Text {
                id: none
                objectName: "noSelfCreditAccount"
                visible: form.controller.creditChoices.length === 0
                width: parent.width
                wrapMode: Text.Wrap
                text: qsTr("You don't have enough accounts for transfer!")
                font.family: KitPalette.fontFamily
                color: KitPalette.onSurface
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
                visible: form.controller.step > 0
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
