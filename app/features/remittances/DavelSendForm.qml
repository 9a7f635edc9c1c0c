pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Remittances

// The Send tab: the account the money leaves from, then the amount, the
// receiver's phone and a note.
Item {
    id: form

    required property PassSendController controller

    PageStateView {
        anchors.fill: parent
        pageState: form.controller.pageState
        online: App.controller.networkStatus
        content: StepFlowView {
            flow: StepFlow { count: 2; currentStep: form.controller.step }
            titles: [qsTr("From Account"), qsTr("Information")]
            subtitles: [form.controller.accountSubtitle, form.controller.amountSubtitle]
            contents: [accountStep, detailsStep]
            controls: buttons
        }
    }

    Component {
        id: accountStep
        RemittanceAccountList {
            prefix: "davelSendAccount_"
            accounts: form.controller.accounts
            selectedIndex: form.controller.accountIndex
            onChosen: index => form.controller.selectAccount(index)
        }
    }

    Component {
        id: detailsStep
        Column {
            spacing: 12
            AmountQuantityField {
                objectName: "davelAmountField"
                width: parent.width
                exchange: form.controller.exchange
            }
            RowLayout {
                width: parent.width
                spacing: 4
                KitTextField {
                    id: phoneField
                    objectName: "davelPhoneField"
                    Layout.fillWidth: true
                    placeholderText: qsTr("Receiver phone #")
                    inputMethodHints: Qt.ImhDigitsOnly
                    text: form.controller.phone
                    // The controller keeps digits only; the field shows what it kept.
                    onTextEdited: form.controller.phone = phoneField.text
                }
                ToolButton {
                    objectName: "davelContactsButton"
                    font.family: "MaterialIcons"
                    font.pixelSize: 22
                    text: "\ue0ba"
                    onClicked: form.controller.pickContact()
                }
            }
            Text {
                objectName: "davelPhoneError"
                visible: form.controller.phoneError !== ""
                text: form.controller.phoneError
                color: KitPalette.error
                font.family: KitPalette.fontFamily
                font.pixelSize: 12
            }
            KitTextArea {
                objectName: "davelNoteField"
                width: parent.width
                placeholderText: qsTr("Enter your note")
                wrapMode: TextEdit.Wrap
                text: form.controller.note
                onTextChanged: form.controller.note = text
            }
        }
    }

    Component {
        id: buttons
        RowLayout {
            spacing: 12
            KitButton {
                objectName: "davelSendPrevious"
                visible: form.controller.step > 0
                text: qsTr("Previous")
                flat: true
                onClicked: form.controller.previous()
            }
            AppButton {
                objectName: "davelSendContinue"
                text: qsTr("Continue")
                onClicked: form.controller.continueSend()
            }
        }
    }
}
