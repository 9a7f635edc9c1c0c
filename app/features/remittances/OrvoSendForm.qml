pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Remittances

// The Send Money tab: the account, the amount and payout currency, then
// the receiver's details the network's quote asks for.
Item {
    id: form

    required property OrvoSendController controller

    PageStateView {
        anchors.fill: parent
        pageState: form.controller.pageState
        online: App.controller.networkStatus
        content: StepFlowView {
            flow: StepFlow { count: 3; currentStep: form.controller.step }
            titles: [qsTr("From Account"), qsTr("Amount"), qsTr("Beneficiary")]
            subtitles: [form.controller.step >= 1 ? form.controller.accountSubtitle : "", form.controller.amountSubtitle, ""]
            contents: [accountStep, amountStep, beneficiaryStep]
            controls: buttons
        }
    }

    Component {
        id: accountStep
        RemittanceAccountList {
            prefix: "orvoAccount_"
            accounts: form.controller.accounts
            selectedIndex: form.controller.accountIndex
            onChosen: index => form.controller.selectAccount(index)
        }
    }

    Component {
        id: amountStep
        Column {
            spacing: 8
            RowLayout {
                width: parent.width
                spacing: 8
                KitTextField {
                    id: amountField
                    objectName: "orvoAmountField"
                    Layout.fillWidth: true
                    placeholderText: qsTr("Enter your amount")
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    validator: RegularExpressionValidator { regularExpression: AmountRules.typingExpression(form.controller.currency, false) }
                    text: form.controller.amountText
                    onTextEdited: form.controller.amountText = amountField.text
                }
                AppDropdown {
                    objectName: "orvoCurrencyDropdown"
                    Layout.preferredWidth: 120
                    label: qsTr("Currency")
                    items: form.controller.currencies
                    value: form.controller.currency
                    onPicked: value => form.controller.currency = value
                }
            }
            Text {
                objectName: "orvoAmountError"
                visible: form.controller.amountError !== ""
                text: form.controller.amountError
                color: KitPalette.error
                font.family: KitPalette.fontFamily
                font.pixelSize: 12
            }
            Text {
                objectName: "orvoAmountWords"
                visible: form.controller.amountWords !== ""
                width: parent.width
                wrapMode: Text.Wrap
                text: form.controller.amountWords
                color: KitPalette.onSurface
                font.family: KitPalette.fontFamily
                font.pixelSize: 12
            }
        }
    }

    Component {
        id: beneficiaryStep
        OrvoBeneficiaryFields { controller: form.controller }
    }

    Component {
        id: buttons
        RowLayout {
            spacing: 12
            KitButton {
                objectName: "orvoPrevious"
                visible: form.controller.step > 0
                text: qsTr("Previous")
                flat: true
                onClicked: form.controller.previous()
            }
            AppButton {
                objectName: "orvoContinue"
                text: qsTr("Continue")
                onClicked: form.controller.continueSend()
            }
        }
    }
}
