pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Cards

// "/app/sharing/invoice": an invoice to be paid into one of the
// customer's accounts, shared by link or QR code.
Page {
    id: page

    property RouteRecord route
    required property InvoiceController controller
    property bool standalone

    objectName: "invoicePage"
    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        PageHeader {
            anchors.fill: parent
            title: qsTr("Generate Invoice")
            route: page.route
            onBack: if (!App.popups.popupOpen) App.router.back()
        }
    }

    PageStateView {
        anchors.fill: parent
        pageState: page.controller.pageState
        online: App.controller.networkStatus
        errorText: page.controller.errorText
        emptyText: "You don't have enough accounts for transfer!"
        onRetry: page.controller.loadAccounts()
        content: Item {
            StepFlowView {
                anchors.fill: parent
                anchors.topMargin: 16
                anchors.leftMargin: LayoutRules.desktopSidePadding(page.width, 16)
                anchors.rightMargin: LayoutRules.desktopSidePadding(page.width, 16)
                flow: StepFlow { count: 3; currentStep: page.controller.step }
                titles: [qsTr("To Account"), qsTr("Amount"), qsTr("Sharing")]
                subtitles: [page.controller.step >= 1 ? page.controller.accountText : "",
                            page.controller.step >= 2 ? page.controller.amountSummary : "", ""]
                contents: [accountStep, amountStep, shareStep]
                controls: buttons
            }
        }
    }

    Component {
        id: accountStep
        SharingAccountList { controller: page.controller; namePrefix: "invoiceAccount_" }
    }

    Component {
        id: amountStep
        Column {
            spacing: 8
            width: 320
            KitTextField {
                anchors.left: parent.left
                objectName: "invoiceAmountField"
                width: 320
                placeholderText: qsTr("Enter your amount")
                inputMethodHints: Qt.ImhDigitsOnly
                maximumLength: 12
                text: page.controller.amountText
                onTextEdited: page.controller.amountText = text
            }
            Text {
                anchors.left: parent.left
                objectName: "invoiceAmountError"
                visible: text !== ""
                color: KitPalette.error
                font.pixelSize: 12
                text: qsTr(page.controller.amountError)
            }
            Text {
                anchors.left: parent.left
                objectName: "invoiceAmountWords"
                visible: text !== ""
                width: 320
                wrapMode: Text.Wrap
                color: KitPalette.onSurface
                opacity: 0.7
                font.pixelSize: 12
                text: page.controller.amountWords
            }
            AppDropdown {
                anchors.left: parent.left
                objectName: "invoicePurposeDropdown"
                width: 320
                label: qsTr("Purpose")
                items: page.controller.purposeTexts
                value: page.controller.purposeTexts[page.controller.purposeIndex]
                onPicked: value => page.controller.purposeIndex = page.controller.purposeTexts.indexOf(value)
            }
            KitTextArea {
                anchors.left: parent.left
                objectName: "invoiceNoteField"
                width: 320
                placeholderText: qsTr("Enter your note")
                text: page.controller.note
                onTextChanged: if (text !== page.controller.note) page.controller.note = text
            }
        }
    }

    Component {
        id: shareStep
        ShareTypeChoice { controller: page.controller }
    }

    Component {
        id: buttons
        SharingStepButtons {
            step: page.controller.step
            namePrefix: "invoice"
            onContinued: page.controller.onContinue()
            onPrevious: page.controller.previousStep()
        }
    }
}
