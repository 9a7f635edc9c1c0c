pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui
import Zivra.Gifts

// The gift's four steps: the account, the amount with its occasion and
// send date, the receiver kind (or group), the receivers.
Item {
    id: form

    required property GiftSendController controller
    required property color accent

    // The message under a field, by the field's key in the controller's map.
    function fieldError(key: string): string {
        return form.controller.fieldErrors[key] ?? ""
    }

    StepFlowView {
        anchors.fill: parent
        activeColor: form.accent
        flow: StepFlow { count: 4; currentStep: form.controller.currentStep }
        titles: [qsTr("Gift from an account"), qsTr("Gift amount"), qsTr("Gift to"),
                 form.controller.payeeKind === 0 ? qsTr("Add to group") : qsTr("Payees")]
        subtitles: form.controller.summaries
        contents: [accountStep, amountStep, kindStep, receiversStep]
        controls: buttons
    }

    Component {
        id: accountStep
        ListView {
            id: accounts
            objectName: "giftAccounts"
            width: parent ? parent.width : 0
            implicitHeight: Math.min(contentHeight, 230)
            height: implicitHeight
            clip: true
            interactive: contentHeight > height
            // The bar shows only when there are rows to scroll to.
            ScrollBar.vertical: ScrollBar { policy: accounts.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }
            model: form.controller.accounts
            delegate: AccountTile {
                required property var modelData
                required property int index
                objectName: "giftAccount_" + index
                // Clear of the scroll bar when there is one.
                width: Math.min(accounts.width - (accounts.interactive ? 12 : 0), 560)
                // A vertical list places its rows at x 0 in both directions: a
                // narrower row starts on the reading side.
                x: accounts.effectiveLayoutDirection === Qt.RightToLeft ? accounts.width - width : 0
                label: modelData.label
                accountNumber: modelData.number
                balance: modelData.balance
                currency: modelData.currency
                checked: index === form.controller.accountIndex
                onClicked: form.controller.selectAccount(index)
            }
        }
    }

    Component {
        id: amountStep
        Column {
            spacing: 8
            AppDropdown {
                objectName: "giftQuickAmount"
                visible: form.controller.quickAmountItems.length > 1
                width: parent.width
                label: qsTr("Gift amount")
                items: form.controller.quickAmountItems
                value: form.controller.quickAmountIndex
                onPicked: value => form.controller.chooseQuickAmount(value)
            }
            AmountQuantityField {
                objectName: "giftAmountField"
                visible: form.controller.freeAmount
                width: parent.width
                exchange: form.controller.exchange
            }
            RowLayout {
                width: parent.width
                Text {
                    Layout.fillWidth: true
                    text: qsTr("Send gift later")
                    horizontalAlignment: Text.AlignLeft
                    font.family: KitPalette.fontFamily
                    color: KitPalette.onSurface
                }
                Switch {
                    objectName: "giftSendLater"
                    checked: form.controller.sendLater
                    onToggled: form.controller.sendLater = checked
                }
            }
            TextField {
                objectName: "giftSendDate"
                visible: form.controller.sendLater
                width: parent.width
                readOnly: true
                placeholderText: qsTr("Send date")
                text: form.controller.sendDateText
                rightPadding: 40
                KitIcon { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; glyph: "\ue935"; color: KitPalette.onSurface }
                TapHandler { onTapped: form.controller.pickSendDate() }
            }
            GiftFieldError {
                objectName: "giftSendDateError"
                width: parent.width
                text: form.fieldError("sendDate")
            }
            AppDropdown {
                objectName: "giftOccasion"
                width: parent.width
                label: qsTr("Congrats")
                items: form.controller.occasionItems
                value: form.controller.occasion
                onPicked: value => form.controller.occasion = value
            }
            LimitedTextArea {
                objectName: "giftRemarks"
                visible: form.controller.occasion === 5
                width: parent.width
                maximumLength: 80
                placeholderText: qsTr("Express your feelings in the most beautiful words and make your gift more special")
                text: form.controller.remarks
                onTextChanged: if (length <= maximumLength) form.controller.remarks = text
            }
            GiftFieldError {
                objectName: "giftRemarksError"
                width: parent.width
                text: form.fieldError("remarks")
            }
        }
    }

    Component {
        id: kindStep
        Column {
            spacing: 8
            RowLayout {
                visible: form.controller.payeeKind === 2
                width: parent.width
                Text { Layout.fillWidth: true; text: qsTr("Groups"); font.bold: true; horizontalAlignment: Text.AlignLeft; font.family: KitPalette.fontFamily; color: KitPalette.onSurface }
                KitButton { objectName: "giftAddGroup"; flat: true; text: qsTr("Add group"); onClicked: form.controller.addGroup() }
            }
            GiftGroupList {
                visible: form.controller.payeeKind === 2
                width: parent.width
                controller: form.controller
                prefix: "giftGroup_"
                onChosen: index => form.controller.chooseGroup(index)
            }
            RowLayout {
                visible: form.controller.payeeKind !== 2
                width: parent.width
                spacing: 8
                Repeater {
                    model: [qsTr("GiftPayeeType.newPayee"), qsTr("GiftPayeeType.existingPayee")]
                    delegate: AppButton {
                        id: segment
                        required property string modelData
                        required property int index
                        objectName: "giftPayeeKind_" + segment.index
                        Layout.fillWidth: true
                        backgroundColor: form.controller.payeeKind === segment.index ? form.accent : KitPalette.surface
                        textColor: form.controller.payeeKind === segment.index ? "white" : form.accent
                        text: segment.modelData
                        onClicked: form.controller.selectPayeeKind(segment.index)
                    }
                }
            }
            TextField {
                objectName: "giftNickName"
                visible: form.controller.payeeKind === 0
                width: parent.width
                placeholderText: qsTr("Enter Payee Name")
                text: form.controller.nickName
                onTextEdited: form.controller.nickName = text
            }
            GiftFieldError {
                objectName: "giftNickNameError"
                visible: text !== "" && form.controller.payeeKind === 0
                width: parent.width
                text: form.fieldError("nickName")
            }
            RowLayout {
                visible: form.controller.payeeKind === 0
                width: parent.width
                TextField {
                    objectName: "giftPhone"
                    Layout.fillWidth: true
                    placeholderText: qsTr("Phone Number")
                    inputMethodHints: Qt.ImhDigitsOnly
                    maximumLength: 9
                    validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                    text: form.controller.phone
                    onTextEdited: form.controller.phone = text
                }
                ToolButton {
                    objectName: "giftPickContact"
                    contentItem: KitIcon { glyph: "\ue0ba"; color: KitPalette.onSurface }
                    onClicked: form.controller.pickContact()
                }
            }
            GiftFieldError {
                objectName: "giftPhoneError"
                visible: text !== "" && form.controller.payeeKind === 0
                width: parent.width
                text: form.fieldError("phone")
            }
        }
    }

    Component {
        id: receiversStep
        Column {
            spacing: 8
            // A new person: the group to save the person into.
            RowLayout {
                visible: form.controller.payeeKind === 0
                width: parent.width
                Text { Layout.fillWidth: true; text: qsTr("Groups"); font.bold: true; horizontalAlignment: Text.AlignLeft; font.family: KitPalette.fontFamily; color: KitPalette.onSurface }
                KitButton {
                    objectName: "giftPersonAddGroup"
                    visible: !form.controller.hasReceivers
                    flat: true
                    text: qsTr("Add group")
                    onClicked: form.controller.addGroup()
                }
            }
            GiftGroupList {
                visible: form.controller.payeeKind === 0
                width: parent.width
                controller: form.controller
                prefix: "giftPersonGroup_"
                rowsName: "giftPersonGroupRows"
                enabled: !form.controller.hasReceivers
                onChosen: index => form.controller.chooseGroupForPerson(index)
            }
            // A saved payee.
            SearchField {
                visible: form.controller.payeeKind === 1
                width: parent.width
                text: form.controller.searchText
                onEdited: text => form.controller.searchText = text
            }
            ListView {
                visible: form.controller.payeeKind === 1
                width: parent.width
                implicitHeight: Math.min(contentHeight, 280)
                height: implicitHeight
                clip: true
                model: form.controller.favourites
                delegate: RadioDelegate {
                    required property var modelData
                    required property int index
                    objectName: "giftFavourite_" + index
                    width: ListView.view.width
                    checked: modelData.chosen
                    text: modelData.title + "\n" + modelData.subtitle
                    onClicked: form.controller.choosePayee(index)
                }
            }
            // A group's payees with their own amounts.
            Text {
                visible: form.controller.payeeKind === 2 && form.controller.hasReceivers
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                text: form.controller.totalText
                font.family: KitPalette.fontFamily
                font.bold: true
                color: KitPalette.onSurface
            }
            KitButton {
                objectName: "giftAddGroupPayee"
                visible: form.controller.payeeKind === 2
                // At the start side, in either direction.
                anchors.left: parent.left
                flat: true
                text: qsTr("Add new payee")
                onClicked: form.controller.addGroupPayee()
            }
            Repeater {
                model: form.controller.payeeKind === 2 ? form.controller.groupPayees : []
                delegate: RowLayout {
                    id: payeeRow
                    required property var modelData
                    required property int index
                    width: parent ? parent.width : 0
                    CheckBox {
                        objectName: "giftPayeeTick_" + payeeRow.index
                        checked: payeeRow.modelData.ticked
                        onToggled: form.controller.togglePayee(checked, payeeRow.index)
                    }
                    Text {
                        Layout.fillWidth: true
                        text: payeeRow.modelData.title + "\n" + payeeRow.modelData.subtitle
                        horizontalAlignment: Text.AlignLeft
                        font.family: KitPalette.fontFamily
                        color: KitPalette.onSurface
                    }
                    TextField {
                        objectName: "giftPayeeAmount_" + payeeRow.index
                        Layout.preferredWidth: 90
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        validator: RegularExpressionValidator {
                            regularExpression: AmountRules.typingExpression(form.controller.amountCurrency, false)
                        }
                        text: payeeRow.modelData.amount
                        onTextEdited: form.controller.setPayeeAmount(payeeRow.index, text)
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
                objectName: "giftPrevious"
                visible: form.controller.currentStep > 0
                flat: true
                text: qsTr("Previous")
                onClicked: form.controller.onPrevious()
            }
            AppButton {
                objectName: "giftContinue"
                backgroundColor: form.accent
                text: qsTr("Continue")
                onClicked: form.controller.onContinue()
            }
        }
    }
}
