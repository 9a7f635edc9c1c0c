pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Loans

// "/app/eLoan/repayment/:loanAccountId": the loan, the paying account and
// the amount; "Continue" on the amount asks, then takes the PIN.
Page {
    id: page

    property RouteRecord route
    required property LoanRepaymentController controller
    property bool standalone

    objectName: "loanRepaymentPage"
    background: Rectangle { color: KitPalette.background }
    Component.onCompleted: page.controller.load()

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        ControllerPageHeader {
            anchors.fill: parent
            title: qsTr("Loan repayment")
            onBack: if (!App.popups.popupOpen) App.router.back()
        }
    }

    PageStateView {
        id: state
        readonly property real side: LayoutRules.desktopSidePadding(page.width, 0) ?? 0
        anchors.fill: parent
        anchors.leftMargin: state.side
        anchors.rightMargin: state.side
        pageState: page.controller.pageState
        online: App.controller.networkStatus
        errorText: page.controller.errorText
        retryOnError: true
        onRetry: page.controller.load()
        content: StepFlowView {
            flow: StepFlow { count: 3; currentStep: page.controller.step }
            titles: [qsTr("Loan Account"), qsTr("From Account"), qsTr("Amount")]
            subtitles: page.controller.subtitles
            contents: [loanStep, accountStep, amountStep]
            controls: buttons
        }
    }

    Component {
        id: loanStep
        Item {}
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
                    model: page.controller.accountItems
                    delegate: AccountOptionTile {
                        required property var modelData
                        required property int index
                        objectName: "repaymentAccount_" + index
                        width: accounts.width
                        label: modelData.label
                        accountNumber: modelData.accountNumber
                        balance: modelData.balance
                        currency: modelData.currency
                        checked: index === page.controller.accountIndex
                        onClicked: page.controller.selectAccount(index)
                    }
                }
            }
        }
    }

    Component {
        id: amountStep
        LoanTextField {
            objectName: "repaymentAmountField"
            label: qsTr("Amount")
            hint: qsTr("Enter your amount")
            text: page.controller.amountText
            error: page.controller.amountError
            helper: page.controller.amountWords
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            validator: RegularExpressionValidator {
                regularExpression: AmountRules.typingExpression(page.controller.amountCurrency, false)
            }
            onEdited: text => page.controller.amountText = text
        }
    }

    Component {
        id: buttons
        RowLayout {
            spacing: 12
            KitButton {
                objectName: "repaymentPrevious"
                visible: page.controller.step > 1
                text: qsTr("Previous")
                flat: true
                onClicked: page.controller.previous()
            }
            AppButton {
                objectName: "repaymentContinue"
                text: qsTr("Continue")
                onClicked: page.controller.continueRepayment()
            }
        }
    }
}
