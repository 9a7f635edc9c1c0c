pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Loans

// "/app/eLoan/add": the loan type, the product's terms, the activity and
// the loan itself, in four steps.
Page {
    id: page

    property RouteRecord route
    required property LoanRequestController controller
    property bool standalone

    objectName: "loanRequestPage"
    background: Rectangle { color: KitPalette.background }
    Component.onCompleted: page.controller.load()

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        ControllerPageHeader {
            anchors.fill: parent
            title: qsTr("Request loan")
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
        onRetry: page.controller.load()
        content: StepFlowView {
            flow: StepFlow { count: 4; currentStep: page.controller.step }
            titles: [qsTr("Loan Type").toUpperCase(), qsTr("Product info & terms").toUpperCase(),
                     qsTr("Activity Info").toUpperCase(), qsTr("Loan Info").toUpperCase()]
            subtitles: page.controller.subtitles
            contents: [typeStep, termsStep, activityStep, loanStep]
            controls: buttons
        }
    }

    Component {
        id: typeStep
        Column {
            spacing: 12
            AppDropdown {
                objectName: "loanSectorDropdown"
                width: parent.width
                label: qsTr("Sector")
                items: page.controller.sectorNames
                value: page.controller.sectorNames[page.controller.sectorIndex]
                onPicked: value => page.controller.selectSector(page.controller.sectorNames.indexOf(value))
            }
            AppDropdown {
                objectName: "loanActivityDropdown"
                width: parent.width
                label: qsTr("Activity")
                items: page.controller.activityNames
                value: page.controller.activityNames[page.controller.activityIndex]
                onPicked: value => page.controller.selectActivity(page.controller.activityNames.indexOf(value))
            }
            AppDropdown {
                objectName: "loanProductDropdown"
                width: parent.width
                label: qsTr("Product")
                items: page.controller.productNames
                value: page.controller.productNames[page.controller.productIndex]
                onPicked: value => page.controller.selectProduct(page.controller.productNames.indexOf(value))
            }
        }
    }

    Component {
        id: termsStep
        Column {
            spacing: 12
            Repeater {
                model: page.controller.termTables
                delegate: LoanTermsTable {
                    required property var modelData
                    width: parent.width
                    cells: modelData
                }
            }
            CheckBox {
                objectName: "loanTermsCheck"
                width: parent.width
                text: qsTr("I have read Terms and conditions")
                checked: page.controller.termsAccepted
                onToggled: page.controller.toggleTerms()
            }
            Label {
                objectName: "loanTermsError"
                visible: text !== ""
                color: KitPalette.error
                text: page.controller.termsError
            }
        }
    }

    Component {
        id: activityStep
        Column {
            spacing: 8
            LoanTextField {
                objectName: "activityPhoneField"
                width: parent.width
                label: qsTr("Activity phone number")
                text: page.controller.activityPhone
                error: page.controller.phoneError
                inputMethodHints: Qt.ImhDigitsOnly
                onEdited: text => page.controller.activityPhone = text
            }
            LoanTextField {
                objectName: "activityNameField"
                width: parent.width
                label: qsTr("Activity name")
                text: page.controller.activityName
                error: page.controller.nameError
                onEdited: text => page.controller.activityName = text
            }
            LoanTextField {
                objectName: "activityAddressField"
                width: parent.width
                label: qsTr("Activity address")
                text: page.controller.activityAddress
                error: page.controller.addressError
                lines: 2
                onEdited: text => page.controller.activityAddress = text
            }
        }
    }

    Component {
        id: loanStep
        Column {
            spacing: 8
            RowLayout {
                width: parent.width
                spacing: 8
                LoanTextField {
                    objectName: "loanAmountField"
                    Layout.fillWidth: true
                    label: qsTr("Amount")
                    hint: qsTr("Enter eloan amount here")
                    text: page.controller.amountText
                    error: page.controller.amountError
                    helper: page.controller.amountWords
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    validator: RegularExpressionValidator {
                        regularExpression: AmountRules.typingExpression(page.controller.amountCurrency, false)
                    }
                    onEdited: text => page.controller.amountText = text
                }
                AppDropdown {
                    objectName: "loanCurrencyDropdown"
                    Layout.preferredWidth: 110
                    label: qsTr("Currency")
                    items: page.controller.currencyCodes
                    value: page.controller.currencyCodes[page.controller.currencyIndex]
                    onPicked: value => page.controller.selectCurrency(page.controller.currencyCodes.indexOf(value))
                }
            }
            AppDropdown {
                objectName: "loanBranchDropdown"
                width: parent.width
                label: qsTr("Nearest branch")
                enabled: !page.controller.branchLocked
                items: page.controller.branchItems
                value: page.controller.branchCode
                displayText: page.controller.branchLocked ? qsTr(page.controller.branchCode) : ""
                onPicked: value => page.controller.selectBranch(value)
            }
            LoanTextField {
                objectName: "loanNoteField"
                width: parent.width
                label: qsTr("Note")
                text: page.controller.note
                lines: 3
                onEdited: text => page.controller.note = text
            }
        }
    }

    Component {
        id: buttons
        RowLayout {
            spacing: 12
            KitButton {
                objectName: "loanRequestPrevious"
                visible: page.controller.step > 0
                text: qsTr("Previous")
                flat: true
                onClicked: page.controller.previous()
            }
            AppButton {
                objectName: "loanRequestContinue"
                text: qsTr("Continue")
                onClicked: page.controller.continueRequest()
            }
        }
    }
}
