pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Cards

// "/app/sharing/merchant": pays the merchant of a scanned code through the
// transaction flow (review, PIN, confirmation).
Page {
    id: page

    property RouteRecord route
    required property MerchantPaymentController controller
    property bool standalone

    objectName: "merchantPaymentPage"
    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        PageHeader {
            anchors.fill: parent
            title: qsTr("Merchant payment")
            route: page.route
            onBack: if (!App.popups.popupOpen) App.router.back()
        }
    }

    PageStateView {
        anchors.fill: parent
        pageState: page.controller.pageState
        online: App.controller.networkStatus
        errorText: page.controller.errorText
        emptyText: qsTr("You don't have enough accounts for transfer!")
        onRetry: page.controller.loadAccounts()
        content: Item {
            StepFlowView {
                anchors.fill: parent
                anchors.topMargin: 16
                anchors.leftMargin: LayoutRules.desktopSidePadding(page.width, 16)
                anchors.rightMargin: LayoutRules.desktopSidePadding(page.width, 16)
                flow: StepFlow { count: 2; currentStep: page.controller.step }
                titles: [qsTr("From Account"), qsTr("Amount")]
                subtitles: [page.controller.step >= 1 ? page.controller.accountText : "", ""]
                contents: [accountStep, amountStep]
                controls: buttons
            }
        }
    }

    Component {
        id: accountStep
        Column {
            spacing: 8
            Label {
                objectName: "merchantName"
                visible: text !== ""
                font.pixelSize: 16
                font.weight: Font.DemiBold
                text: page.controller.merchantName
            }
            SharingAccountList { controller: page.controller; namePrefix: "merchantAccount_" }
        }
    }

    Component {
        id: amountStep
        Column {
            spacing: 8
            width: 320
            KitTextField {
                anchors.left: parent.left
                objectName: "merchantAmountField"
                width: 320
                placeholderText: qsTr("Enter your amount")
                inputMethodHints: Qt.ImhDigitsOnly
                maximumLength: 12
                text: page.controller.amountText
                onTextEdited: page.controller.amountText = text
            }
            Text {
                anchors.left: parent.left
                objectName: "merchantAmountError"
                visible: text !== ""
                color: KitPalette.error
                font.pixelSize: 12
                text: qsTr(page.controller.amountError)
            }
            Text {
                anchors.left: parent.left
                objectName: "merchantAmountWords"
                visible: text !== ""
                width: 320
                wrapMode: Text.Wrap
                color: KitPalette.onSurface
                opacity: 0.7
                font.pixelSize: 12
                text: page.controller.amountWords
            }
            Item { width: 1; height: 16 }
            KitTextArea {
                anchors.left: parent.left
                objectName: "merchantNoteField"
                width: 320
                placeholderText: qsTr("Enter your note")
                text: page.controller.note
                onTextChanged: if (text !== page.controller.note) page.controller.note = text
            }
        }
    }

    Component {
        id: buttons
        SharingStepButtons {
            step: page.controller.step
            namePrefix: "merchant"
            onContinued: page.controller.onContinue()
            onPrevious: page.controller.previousStep()
        }
    }
}
