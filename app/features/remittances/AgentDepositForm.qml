pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Remittances

// The Deposit tab: the service, country, currencies, customer account
// number and party; then the customer account found and the amount; then
// the sender's name.
Item {
    id: form

    required property AgentDepositFormController controller

    PageStateView {
        anchors.fill: parent
        pageState: form.controller.pageState
        online: App.controller.networkStatus
        onRetry: form.controller.retry()
        content: StepFlowView {
            flow: StepFlow { count: 3; currentStep: form.controller.step }
            titles: [qsTr("Information"), qsTr("Accounts & amount"), qsTr("Sender Information")]
            subtitles: [form.controller.informationSubtitle, form.controller.amountSubtitle, form.controller.senderSubtitle]
            contents: [informationStep, amountStep, senderStep]
            controls: buttons
        }
    }

    Component {
        id: informationStep
        Column {
            spacing: 8
            AppDropdown {
                objectName: "agentServiceDropdown"
                displayText: form.controller.choiceTexts[0] ?? ""
                width: parent.width
                label: qsTr("Service")
                items: form.controller.services
                value: form.controller.service
                onPicked: value => form.controller.service = value
            }
            RemittanceFieldError { text: form.controller.errors[0] ?? "" }
            AppDropdown {
                objectName: "agentCountryDropdown"
                displayText: form.controller.choiceTexts[1] ?? ""
                width: parent.width
                label: qsTr("Country")
                items: form.controller.countries
                value: form.controller.country
                onPicked: value => form.controller.country = value
            }
            RemittanceFieldError { text: form.controller.errors[1] ?? "" }
            AppDropdown {
                objectName: "agentInCurrencyDropdown"
                displayText: form.controller.choiceTexts[2] ?? ""
                width: parent.width
                label: qsTr("Account Currency")
                items: form.controller.inCurrencies
                value: form.controller.inCurrency
                onPicked: value => form.controller.inCurrency = value
            }
            RemittanceFieldError { text: form.controller.errors[2] ?? "" }
            RowLayout {
                width: parent.width
                spacing: 8
                KitTextField {
                    id: numberField
                    objectName: "agentAccountNumberField"
                    Layout.fillWidth: true
                    placeholderText: qsTr("Customer Account number & currency")
                    text: form.controller.accountNumber
                    onTextEdited: form.controller.accountNumber = numberField.text
                }
                AppDropdown {
                    objectName: "agentCurrencyDropdown"
                    Layout.preferredWidth: 120
                    label: qsTr("Currency")
                    items: form.controller.outCurrencies
                    value: form.controller.outCurrency
                    onPicked: value => form.controller.outCurrency = value
                }
            }
            RemittanceFieldError { text: form.controller.errors[3] ?? "" }
            AppDropdown {
                objectName: "agentPartyDropdown"
                displayText: form.controller.choiceTexts[3] ?? ""
                width: parent.width
                label: qsTr("Party")
                items: form.controller.parties
                value: form.controller.party
                onPicked: value => form.controller.party = value
            }
            RemittanceFieldError { text: form.controller.errors[4] ?? "" }
        }
    }

    Component {
        id: amountStep
        Column {
            spacing: 8
            AppDropdown {
                objectName: "agentCustomerAccountDropdown"
                displayText: form.controller.choiceTexts[4] ?? ""
                width: parent.width
                label: qsTr("Customer Accounts")
                items: form.controller.customerAccounts
                value: form.controller.customerAccount
                onPicked: value => form.controller.customerAccount = value
            }
            RemittanceFieldError { text: form.controller.errors[5] ?? "" }
            KitTextField {
                id: amountField
                objectName: "agentAmountField"
                width: parent.width
                placeholderText: qsTr("Enter your amount")
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                validator: RegularExpressionValidator { regularExpression: AmountRules.typingExpression(form.controller.outCurrency, false) }
                text: form.controller.amountText
                onTextEdited: form.controller.amountText = amountField.text
                // The currency sits at the end side: the padding follows it.
                leftPadding: amountField.LayoutMirroring.enabled ? currencySuffix.implicitWidth + 16 : 12
                rightPadding: amountField.LayoutMirroring.enabled ? 12 : currencySuffix.implicitWidth + 16
                topPadding: 16
                bottomPadding: 14
                background: OutlineBackground {
                    label: qsTr("Amount")
                    labelName: "agentAmountLabel"
                    focused: amountField.activeFocus
                    failed: (form.controller.errors[6] ?? "") !== ""
                }
                Text {
                    id: currencySuffix
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: form.controller.currencyLabel
                    color: KitPalette.onSurface
                    font.family: KitPalette.fontFamily
                }
            }
            RemittanceFieldError { text: form.controller.errors[6] ?? "" }
            Text {
                objectName: "agentAmountWords"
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
        id: senderStep
        GridLayout {
            columns: 2
            columnSpacing: 8
            rowSpacing: 4
            Repeater {
                model: [
                    { label: qsTr("First name"), key: "first" },
                    { label: qsTr("Second name"), key: "second" },
                    { label: qsTr("Third name"), key: "third" },
                    { label: qsTr("Surname"), key: "last" }
                ]
                delegate: Column {
                    id: part
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 2
                    KitTextField {
                        id: partField
                        objectName: "agentSender_" + part.index
                        width: parent.width
                        placeholderText: part.modelData.label
                        text: form.controller.senderName[part.index] ?? ""
                        onTextEdited: form.controller.setSenderPart(part.index, partField.text)
                    }
                    RemittanceFieldError { text: form.controller.errors[7 + part.index] ?? "" }
                }
            }
        }
    }

    Component {
        id: buttons
        RowLayout {
            spacing: 12
            KitButton {
                objectName: "agentDepositPrevious"
                visible: form.controller.step > 0
                text: qsTr("Previous")
                flat: true
                onClicked: form.controller.previous()
            }
            AppButton {
                objectName: "agentDepositContinue"
                text: qsTr("Continue")
                onClicked: form.controller.continueDeposit()
            }
        }
    }
}
