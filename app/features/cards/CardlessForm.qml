pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Cards

// A cardless withdrawal order: the kind (and for another person his name
// and phone), the debit account, the amount and a note. Alone on
// "/app/cardLess/add" with its own header; the "Withdraw" tab of the
// cardless page without one.
Page {
    id: form

    property RouteRecord route
    required property CardlessWithdrawalController controller
    property bool standalone: true

    objectName: "cardlessForm"
    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        visible: form.standalone
        height: form.standalone ? implicitHeight : 0
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        Row {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            ToolButton {
                objectName: "cardlessFormBackButton"
                contentItem: KitIcon {
                    glyph: "\ue5c4"
                    color: KitPalette.onSurface
                    mirrored: form.LayoutMirroring.enabled
                }
                onClicked: if (!App.popups.popupOpen) App.router.back()
            }
            Label { anchors.verticalCenter: parent.verticalCenter; font.pixelSize: 20; text: form.controller.title }
        }
    }

    PageStateView {
        anchors.fill: parent
        anchors.leftMargin: LayoutRules.desktopSidePadding(form.width, 0)
        anchors.rightMargin: LayoutRules.desktopSidePadding(form.width, 0)
        pageState: form.controller.pageState
        online: App.controller.networkStatus
        emptyText: qsTr("No data available right now!")
        onRetry: form.controller.loadCardlessAccounts()
        content: StepFlowView {
            flow: StepFlow { count: 3; currentStep: form.controller.currentStep }
            titles: [qsTr("Process type"), qsTr("From Account"), qsTr("Amount")]
            subtitles: form.controller.subtitles
            contents: [kindStep, accountStep, amountStep]
            controls: buttons
        }
    }

    Component {
        id: kindStep
        CardlessReceiverFields { controller: form.controller }
    }

    Component {
        id: accountStep
        ListView {
            objectName: "cardlessAccountList"
            implicitHeight: Math.min(230, contentHeight)
            implicitWidth: 360
            clip: true
            model: form.controller.accountRows
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            delegate: AccountOptionTile {
                required property var modelData
                required property int index
                objectName: "cardlessAccount_" + index
                width: ListView.view.width
                label: modelData.label
                accountNumber: modelData.accountNumber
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
            width: 360
            KitTextField {
                id: amountField
                objectName: "cardlessAmountField"
                width: parent.width
                placeholderText: qsTr("Enter your amount")
                inputMethodHints: Qt.ImhDigitsOnly
                text: form.controller.amountText
                onTextEdited: form.controller.amountText = amountField.text
                // Paddings do not mirror: the room for the currency goes on
                // the side its anchor puts it.
                rightPadding: LayoutMirroring.enabled ? 0 : currencySuffix.implicitWidth + 12
                leftPadding: LayoutMirroring.enabled ? currencySuffix.implicitWidth + 12 : 0
                Text {
                    id: currencySuffix
                    objectName: "cardlessAmountCurrency"
                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr(form.controller.currency)
                    color: KitPalette.onSurface
                    font.family: KitPalette.fontFamily
                }
            }
            Text {
                objectName: "cardlessAmountError"
                visible: text !== ""
                width: parent.width
                wrapMode: Text.Wrap
                color: KitPalette.error
                font.pixelSize: 12
                text: form.controller.amountError
            }
            Text {
                objectName: "cardlessAmountWords"
                visible: text !== ""
                width: parent.width
                wrapMode: Text.Wrap
                color: KitPalette.onSurface
                opacity: 0.7
                font.pixelSize: 12
                text: form.controller.amountWords
            }
            KitTextArea {
                id: noteField
                objectName: "cardlessNoteField"
                width: parent.width
                placeholderText: qsTr("Enter your note")
                wrapMode: TextEdit.Wrap
                text: form.controller.note
                onTextChanged: if (noteField.text !== form.controller.note) form.controller.note = noteField.text
            }
        }
    }

    Component {
        id: buttons
        RowLayout {
            visible: form.controller.currentStep > 0
            spacing: 12
            KitButton {
                objectName: "cardlessPrevious"
                visible: form.controller.showsPrevious
                text: qsTr("Previous")
                flat: true
                onClicked: form.controller.previous()
            }
            AppButton {
                objectName: "cardlessContinue"
                text: qsTr("Continue")
                onClicked: form.controller.continueOrder()
            }
        }
    }
}
