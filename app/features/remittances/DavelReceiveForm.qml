pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui
import Zivra.Remittances

// The Receive tab: the remittance's number and amount, then the account it
// is paid into.
Item {
    id: form

    required property PassReceiveController controller

    StepFlowView {
        anchors.fill: parent
        flow: StepFlow { count: 2; currentStep: form.controller.step }
        titles: [qsTr("Information"), qsTr("To Account")]
        subtitles: [form.controller.summary, ""]
        contents: [lookUpStep, accountStep]
        controls: buttons
    }

    Component {
        id: lookUpStep
        Column {
            spacing: 8
            KitTextField {
                id: trackingField
                objectName: "davelTrackingField"
                width: parent.width
                placeholderText: qsTr("Remittance number")
                inputMethodHints: Qt.ImhDigitsOnly
                text: form.controller.trackingCode
                onTextEdited: form.controller.trackingCode = trackingField.text
            }
            Text {
                visible: form.controller.trackingError !== ""
                text: form.controller.trackingError
                color: KitPalette.error
                font.family: KitPalette.fontFamily
                font.pixelSize: 12
            }
            RowLayout {
                width: parent.width
                spacing: 8
                KitTextField {
                    id: amountField
                    objectName: "davelReceiveAmountField"
                    Layout.fillWidth: true
                    placeholderText: qsTr("Enter your amount")
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    validator: RegularExpressionValidator { regularExpression: AmountRules.typingExpression(form.controller.currency, false) }
                    text: form.controller.amountText
                    onTextEdited: form.controller.amountText = amountField.text
                }
                AppDropdown {
                    objectName: "davelCurrencyDropdown"
                    Layout.preferredWidth: 120
                    label: qsTr("Currency")
                    items: form.controller.currencies
                    value: form.controller.currency
                    onPicked: value => form.controller.currency = value
                }
            }
            Text {
                visible: form.controller.amountError !== ""
                text: form.controller.amountError
                color: KitPalette.error
                font.family: KitPalette.fontFamily
                font.pixelSize: 12
            }
            Text {
                objectName: "davelAmountWords"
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
        id: accountStep
        RemittanceAccountList {
            prefix: "davelReceiveAccount_"
            accounts: form.controller.accounts
            selectedIndex: form.controller.accountIndex
            onChosen: index => form.controller.selectAccount(index)
        }
    }

    Component {
        id: buttons
        RowLayout {
            spacing: 12
            KitButton {
                objectName: "davelReceivePrevious"
                visible: form.controller.step > 0
                text: qsTr("Previous")
                flat: true
                onClicked: form.controller.previous()
            }
            AppButton {
                objectName: "davelReceiveContinue"
                text: qsTr("Continue")
                onClicked: form.controller.continueReceive()
            }
        }
    }
}
