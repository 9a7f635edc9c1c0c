pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Transfers

// The group transfer's steps: From Account, Amount (with the purpose of a
// group transfer), Group, Payees with their own amounts.
Item {
    id: form

    required property GroupTransferController controller

    StepFlowView {
        anchors.fill: parent
        flow: StepFlow { count: 4; currentStep: form.controller.step }
        titles: [qsTr("From Account"), qsTr("Amount"), qsTr("Group"), qsTr("Payees")]
        subtitles: [form.controller.fromLabel, "", form.controller.groupLabel, ""]
        contents: [fromStep, amountStep, groupStep, payeesStep]
        controls: buttons
    }

    Component {
        id: fromStep
        AccountChoiceList {
            objectName: "groupFromAccounts"
            prefix: "groupFrom_"
            accounts: form.controller.accounts
            selectedIndex: form.controller.accountIndex
            onChosen: index => form.controller.setSelectedAccount(index)
        }
    }

    Component {
        id: amountStep
        Column {
            spacing: 8
            KitTextField {
                objectName: "groupAmountField"
                width: parent.width
                placeholderText: qsTr("Enter your amount")
                inputMethodHints: Qt.ImhDigitsOnly
                // Whole amounts, in digits of either kind.
                validator: RegularExpressionValidator {
                    // A point gets through to be refused with a message, never in silence.
                    regularExpression: AmountRules.typingExpression(form.controller.currency, false)
                }
                text: form.controller.amountText
                onTextEdited: form.controller.amountText = text
            }
            Text {
                width: parent.width
                visible: text !== ""
                text: form.controller.amountError !== "" ? form.controller.amountError : form.controller.amountWords
                wrapMode: Text.Wrap
                font.family: KitPalette.fontFamily
                font.pixelSize: 12
                color: form.controller.amountError !== "" ? KitPalette.error : KitPalette.withAlpha(KitPalette.onSurface, 0.7)
            }
            AppDropdown {
                objectName: "groupPurpose"
                visible: !form.controller.gift
                width: parent.width
                label: qsTr("Purpose")
                items: form.controller.purposeItems
                value: form.controller.purposeIndex
                onPicked: value => form.controller.purposeIndex = value
            }
        }
    }

    Component {
        id: groupStep
        Column {
            spacing: 4
            Repeater {
                model: form.controller.groups
                delegate: RadioButton {
                    id: choice
                    required property var modelData
                    required property int index
                    objectName: "groupChoice_" + index
                    width: parent ? parent.width : 0
                    checked: index === form.controller.groupIndex
                    text: modelData.name
                    font.family: KitPalette.fontFamily
                    // Room for the count at the end side; the name starts on
                    // the reading side whatever its own script.
                    leftPadding: 8 + (choice.mirrored ? count.width + 8 : 0)
                    rightPadding: 8 + (choice.mirrored ? 0 : count.width + 8)
                    contentItem: Text {
                        leftPadding: choice.indicator && !choice.mirrored ? choice.indicator.width + choice.spacing : 0
                        rightPadding: choice.indicator && choice.mirrored ? choice.indicator.width + choice.spacing : 0
                        text: choice.text
                        font: choice.font
                        color: KitPalette.onSurface
                        elide: Text.ElideRight
                        verticalAlignment: Text.AlignVCenter
                        horizontalAlignment: Text.AlignLeft // mirrored with the layout
                    }
                    onClicked: form.controller.selectGroup(index)
                    Pill {
                        id: count
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        verticalPadding: 2
                        Text {
                            text: String(choice.modelData.count)
                            font.family: KitPalette.fontFamily
                            font.pixelSize: 12
                            color: KitPalette.onPrimary
                        }
                    }
                }
            }
        }
    }

    Component {
        id: payeesStep
        Column {
            spacing: 4
            Repeater {
                model: form.controller.payees
                delegate: RowLayout {
                    id: payeeRow
                    required property var modelData
                    required property int index
                    readonly property string error: form.controller.payeeErrors[payeeRow.index] ?? ""
                    width: parent ? parent.width : 0
                    spacing: 8
                    CheckBox {
                        objectName: "payeeTick_" + payeeRow.index
                        checked: payeeRow.modelData.ticked
                        onToggled: form.controller.togglePayee(checked, payeeRow.index)
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Text {
                            Layout.fillWidth: true
                            text: payeeRow.modelData.title
                            horizontalAlignment: Text.AlignLeft // mirrored with the layout
                            elide: Text.ElideRight
                            font.family: KitPalette.fontFamily
                            color: KitPalette.onSurface
                        }
                        Text {
                            Layout.fillWidth: true
                            text: payeeRow.modelData.subtitle
                            horizontalAlignment: Text.AlignLeft // mirrored with the layout
                            elide: Text.ElideRight
                            font.family: KitPalette.fontFamily
                            font.pixelSize: 12
                            color: KitPalette.withAlpha(KitPalette.onSurface, 0.7)
                        }
                    }
                    ColumnLayout {
                        Layout.preferredWidth: 90
                        spacing: 0
                        KitTextField {
                            id: payeeAmount
                            objectName: "payeeAmount_" + payeeRow.index
                            Layout.fillWidth: true
                            inputMethodHints: Qt.ImhFormattedNumbersOnly
                            // The rule of every amount field: digits of either kind, the currency's decimals.
                            validator: RegularExpressionValidator {
                                regularExpression: AmountRules.typingExpression(form.controller.currency, false)
                            }
                            text: payeeRow.modelData.amount
                            color: payeeAmount.text === "" || payeeRow.error !== "" ? KitPalette.error : KitPalette.onSurface
                            Material.accent: payeeAmount.text === "" || payeeRow.error !== "" ? KitPalette.error : KitPalette.primary
                            onTextEdited: form.controller.setPayeeAmount(payeeRow.index, payeeAmount.text)
                        }
                        Text {
                            objectName: "payeeAmountError_" + payeeRow.index
                            Layout.fillWidth: true
                            visible: payeeRow.error !== ""
                            text: payeeRow.error
                            wrapMode: Text.Wrap
                            font.family: KitPalette.fontFamily
                            font.pixelSize: 11
                            color: KitPalette.error
                        }
                    }
                }
            }
        }
    }

    Component {
        id: buttons
        RowLayout {
            spacing: 12
            KitButton {
                objectName: "groupPrevious"
                visible: form.controller.step > 0
                enabled: !form.controller.busy
                text: qsTr("Previous")
                flat: true
                onClicked: form.controller.previous()
            }
            AppButton {
                objectName: "groupContinue"
                enabled: !form.controller.busy
                text: qsTr("Continue")
                onClicked: form.controller.continueGroupTransfer()
            }
        }
    }
}
