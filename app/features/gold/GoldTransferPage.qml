pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Gold

// "/app/transfer/gold/:process/:from/:to": buy, sell or transfer gold.
Page {
    id: page

    property RouteRecord route
    required property GoldTransferController controller
    property bool standalone

    objectName: "goldTransferPage"
    background: Rectangle { color: KitPalette.background }
    Material.accent: "#B8860B"

    header: GoldTitleBar {
        title: page.controller.title
        onBack: App.router.back()
    }

    PageStateView {
        anchors.fill: parent
        pageState: page.controller.status
        online: App.controller.networkStatus
        errorText: page.controller.errorText !== "" ? page.controller.errorText : qsTr("Unknown error")
        emptyText: qsTr("You don't have enough accounts for transfer!")
        onRetry: page.controller.retry()
        content: page.controller.isInternal ? internalForm : tradeForm
    }

    Component {
        id: tradeForm
        Flickable {
            id: trade
            clip: true
            contentHeight: tradeColumn.implicitHeight + 32
            ScrollBar.vertical: ScrollBar {}
            Column {
                id: tradeColumn
                x: Math.max(16, (trade.width - 720) / 2)
                y: 16
                width: Math.min(trade.width - 32, 720)
                spacing: 16
                GoldAmountStep {
                    width: parent.width
                    controller: page.controller
                }
                AppButton {
                    objectName: "goldTransferContinue"
                    // At the start of the reading side, as the steps place theirs.
                    anchors.left: parent.left
                    text: qsTr("Continue")
                    backgroundColor: "#B8860B"
                    onClicked: page.controller.continueTransfer()
                }
            }
        }
    }

    Component {
        id: internalForm
        // On a wide window the steps keep a readable width, centred.
        Item {
            StepFlowView {
                width: Math.min(parent.width, 760)
                height: parent.height
                anchors.horizontalCenter: parent.horizontalCenter
                flow: StepFlow { count: 2; currentStep: page.controller.step }
                activeColor: "#B8860B"
                titles: [qsTr("To Account"), qsTr("Amount")]
                subtitles: [page.controller.receiverName !== "" ? page.controller.receiverName + "\n" + page.controller.receiverLine
                                                                : page.controller.receiverLine, ""]
                contents: [accountStep, amountStep]
                controls: buttons
            }
        }
    }

    Component {
        id: accountStep
        Column {
            spacing: 6
            KitTextField {
                objectName: "goldAccountNumberField"
                width: parent.width
                placeholderText: qsTr("Enter account number here")
                maximumLength: 20
                text: page.controller.accountNumber
                onTextEdited: page.controller.accountNumber = text
            }
            Text {
                visible: page.controller.accountNumberError !== ""
                text: page.controller.accountNumberError
                color: KitPalette.error
                font.family: KitPalette.fontFamily
                font.pixelSize: 12
            }
        }
    }
    Component {
        id: amountStep
        GoldAmountStep {
            controller: page.controller
        }
    }
    Component {
        id: buttons
        RowLayout {
            spacing: 12
            KitButton {
                objectName: "goldTransferPrevious"
                visible: page.controller.step > 0
                text: qsTr("Previous")
                flat: true
                onClicked: page.controller.previous()
            }
            AppButton {
                objectName: "goldTransferContinue"
                text: qsTr("Continue")
                backgroundColor: "#B8860B"
                onClicked: page.controller.continueTransfer()
            }
        }
    }
}
