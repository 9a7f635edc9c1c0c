pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Loans

// The "Request" tab: the service, the account, its details and where it
// is delivered.
Item {
    id: form

    required property BankRequestController controller

    PageStateView {
        anchors.fill: parent
        pageState: form.controller.pageState
        online: App.controller.networkStatus
        emptyText: ""
        onRetry: form.controller.load()
        content: StepFlowView {
            flow: StepFlow { count: 4; currentStep: form.controller.step }
            titles: [qsTr("Request type"), qsTr("From Account"), qsTr("Enter the details"), qsTr("Delivery Location")]
            subtitles: form.controller.subtitles
            contents: [typeStep, accountStep, detailsStep, deliveryStep]
            controls: buttons
        }
    }

    Component {
        id: typeStep
        AppDropdown {
            objectName: "requestTypeDropdown"
            label: qsTr("Request type")
            items: form.controller.typeLabels
            value: form.controller.typeLabels[form.controller.typeIndex]
            onPicked: value => form.controller.selectType(form.controller.typeLabels.indexOf(value))
        }
    }

    Component {
        id: accountStep
        ScrollView {
            implicitHeight: Math.min(accounts.implicitHeight, 230)
            clip: true
            Column {
                id: accounts
                width: parent.width
                Repeater {
                    model: form.controller.accountItems
                    delegate: AccountOptionTile {
                        required property var modelData
                        required property int index
                        objectName: "requestAccount_" + index
                        width: accounts.width
                        label: modelData.label
                        accountNumber: modelData.accountNumber
                        balance: modelData.balance
                        currency: modelData.currency
                        checked: index === form.controller.accountIndex
                        onClicked: form.controller.selectAccount(index)
                    }
                }
            }
        }
    }

    Component {
        id: detailsStep
        Column {
            spacing: 8
            LoanTextField {
                objectName: "chequeBookCountField"
                visible: form.controller.isChequeBook
                width: parent.width
                label: qsTr("Number of Cheque Books")
                hint: qsTr("Enter between 1 and 10")
                text: form.controller.chequeBookCount
                error: form.controller.countError
                inputMethodHints: Qt.ImhDigitsOnly
                onEdited: text => form.controller.chequeBookCount = text
            }
            AppDropdown {
                objectName: "chequeBookTypeDropdown"
                visible: form.controller.isChequeBook
                width: parent.width
                label: qsTr("Type of Cheque Book")
                items: form.controller.chequeBookTypeLabels
                value: form.controller.chequeBookTypeLabels[form.controller.chequeBookTypeIndex]
                onPicked: value => form.controller.selectChequeBookType(form.controller.chequeBookTypeLabels.indexOf(value))
            }
            AppDropdown {
                objectName: "debitCardReasonDropdown"
                visible: form.controller.isDebitCard
                width: parent.width
                label: qsTr("Specify Reason")
                items: form.controller.reasonLabels
                value: form.controller.reasonLabels[form.controller.reasonIndex]
                onPicked: value => form.controller.selectReason(form.controller.reasonLabels.indexOf(value))
            }
            LoanTextField {
                objectName: "nameOnCardField"
                visible: form.controller.isDebitCard
                width: parent.width
                label: qsTr("Name on Card")
                text: form.controller.nameOnCard
                error: form.controller.nameError
                onEdited: text => form.controller.nameOnCard = text
            }
        }
    }

    Component {
        id: deliveryStep
        Column {
            spacing: 8
            TabBar {
                id: delivery
                width: Math.min(parent.width, 360)
                currentIndex: form.controller.deliveryIndex
                Repeater {
                    model: form.controller.deliveryLabels
                    delegate: TabButton {
                        required property string modelData
                        required property int index
                        objectName: "deliveryOption_" + index
                        text: modelData
                        onClicked: form.controller.selectDelivery(index)
                    }
                }
            }
            AppDropdown {
                objectName: "deliveryAddressDropdown"
                visible: form.controller.deliveryIndex === 1
                width: parent.width
                label: qsTr("My address")
                items: form.controller.addressLabels
                value: form.controller.addressLabels[form.controller.addressIndex]
                onPicked: value => form.controller.selectAddress(form.controller.addressLabels.indexOf(value))
            }
            AppDropdown {
                objectName: "deliveryBranchDropdown"
                visible: form.controller.deliveryIndex === 0
                width: parent.width
                label: qsTr("Branch near me")
                items: form.controller.branchItems
                value: form.controller.branchCode
                onPicked: value => form.controller.selectBranch(value)
            }
        }
    }

    Component {
        id: buttons
        RowLayout {
            spacing: 12
            KitButton {
                objectName: "requestPrevious"
                visible: form.controller.showsPrevious
                text: qsTr("Previous")
                flat: true
                onClicked: form.controller.previous()
            }
            AppButton {
                objectName: "requestContinue"
                text: qsTr("Continue")
                onClicked: form.controller.continueRequest()
            }
        }
    }
}
