pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Cards

// "/app/cards/transfer/:cardKey": from this card to another wallet, in
// US dollars, in three steps.
Page {
    id: page

    property RouteRecord route
    required property CardTransferController controller
    property bool standalone

    objectName: "cardTransferPage"
    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        Row {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            ToolButton {
                objectName: "cardTransferBackButton"
                contentItem: KitIcon {
                    glyph: "\ue5c4"
                    color: KitPalette.onSurface
                    mirrored: page.LayoutMirroring.enabled
                }
                onClicked: if (!App.popups.popupOpen) App.router.back()
            }
            Label { anchors.verticalCenter: parent.verticalCenter; font.pixelSize: 20; text: qsTr("Transfer to another wallet") }
        }
    }

    PageStateView {
        anchors.fill: parent
        pageState: page.controller.pageState
        online: App.controller.networkStatus
        errorText: page.controller.errorText
        retryOnError: true
        onRetry: page.controller.loadTransferCards()
        content: StepFlowView {
            flow: StepFlow { count: 3; currentStep: page.controller.transferStep }
            titles: [qsTr("From wallet"), qsTr("To wallet"), qsTr("Amount")]
            subtitles: [page.controller.sourceText,
                        page.controller.transferStep >= 2 ? page.controller.destinationText : "", ""]
            contents: [fromStep, toStep, amountStep]
            controls: buttons
        }
    }

    Component {
        id: fromStep
        Item { implicitHeight: 0 }
    }

    Component {
        id: toStep
        Column {
            spacing: 8
            width: 320
            Row {
                anchors.left: parent.left
                visible: page.controller.offersMyWallet
                spacing: 8
                Repeater {
                    model: [false, true]
                    delegate: AppButton {
                        id: segment
                        required property bool modelData
                        readonly property bool chosen: page.controller.otherWallet === segment.modelData
                        objectName: segment.modelData ? "transferOtherWallet" : "transferMyWallet"
                        backgroundColor: segment.chosen ? KitPalette.primary : "transparent"
                        textColor: segment.chosen ? KitPalette.onPrimary : KitPalette.primary
                        text: qsTr(segment.modelData ? "OtherWallet" : "MyWallet")
                        onClicked: page.controller.otherWallet = segment.modelData
                    }
                }
            }
            ListView {
                anchors.left: parent.left
                objectName: "transferTargetList"
                visible: !page.controller.otherWallet
                width: 320
                height: Math.min(230, contentHeight)
                clip: true
                model: page.controller.otherCards
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                delegate: RadioDelegate {
                    id: target
                    required property int index
                    required property string holder
                    required property string number
                    objectName: "transferTarget_" + target.index
                    width: 320
                    checked: page.controller.targetIndex === target.index
                    text: target.holder + "\n" + target.number
                    onClicked: page.controller.targetIndex = target.index
                }
            }
            KitTextField {
                anchors.left: parent.left
                objectName: "transferWalletField"
                visible: page.controller.otherWallet
                width: 320
                placeholderText: qsTr("Enter wallet number here")
                inputMethodHints: Qt.ImhDigitsOnly
                maximumLength: 19
                text: page.controller.walletNumber
                onTextEdited: page.controller.walletNumber = text
            }
            Text {
                anchors.left: parent.left
                visible: page.controller.otherWallet && page.controller.walletError !== ""
                color: KitPalette.error
                font.pixelSize: 12
                text: qsTr(page.controller.walletError)
            }
        }
    }

    Component {
        id: amountStep
        Column {
            spacing: 8
            width: 320
            KitTextField {
                anchors.left: parent.left
                objectName: "transferAmountField"
                width: 320
                placeholderText: qsTr("Enter your amount")
                inputMethodHints: Qt.ImhDigitsOnly
                maximumLength: 9
                text: page.controller.amountText
                onTextEdited: page.controller.amountText = text
            }
            Text {
                anchors.left: parent.left
                visible: text !== ""
                width: 320
                wrapMode: Text.Wrap
                maximumLineCount: 2
                color: KitPalette.error
                font.pixelSize: 12
                text: qsTr(page.controller.amountError)
            }
            Text {
                anchors.left: parent.left
                objectName: "transferAmountWords"
                visible: text !== ""
                width: 320
                wrapMode: Text.Wrap
                maximumLineCount: 2
                color: KitPalette.onSurface
                opacity: 0.7
                font.pixelSize: 12
                text: page.controller.amountWords
            }
            KitTextArea {
                anchors.left: parent.left
                objectName: "transferNoteField"
                width: 320
                placeholderText: qsTr("Enter your note")
                text: page.controller.note
                onTextChanged: if (text !== page.controller.note) page.controller.note = text
            }
            Text {
                anchors.left: parent.left
                visible: text !== ""
                color: KitPalette.error
                font.pixelSize: 12
                text: qsTr(page.controller.noteError)
            }
        }
    }

    Component {
        id: buttons
        RowLayout {
            spacing: 12
            KitButton {
                objectName: "cardTransferPrevious"
                visible: page.controller.transferStep > 1
                text: qsTr("Previous")
                flat: true
                onClicked: page.controller.previousStep()
            }
            AppButton {
                objectName: "cardTransferContinue"
                text: qsTr("Continue")
                onClicked: page.controller.continueCardTransfer()
            }
        }
    }
}
