pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui
import Zivra.Gold

// The order form: the karat ("Standard"), then branch, quantity and note.
Item {
    id: form

    required property GoldWithdrawalController controller

    PageStateView {
        anchors.fill: parent
        pageState: form.controller.status
        online: App.controller.networkStatus
        onRetry: form.controller.retry()
        // On a wide window the steps keep a readable width, centred.
        content: Item {
            StepFlowView {
                width: Math.min(parent.width, 760)
                height: parent.height
                anchors.horizontalCenter: parent.horizontalCenter
                flow: StepFlow { count: 2; currentStep: form.controller.step }
                activeColor: "#FFD700"
                titles: [qsTr("Standard"), qsTr("Quantity")]
                subtitles: [form.controller.standardSubtitle, ""]
                contents: [standardStep, quantityStep]
                controls: form.controller.step === 1 ? buttons : null
            }
        }
    }

    Component {
        id: standardStep
        Item { implicitHeight: 1 }
    }

    Component {
        id: quantityStep
        Column {
            spacing: 16
            AppDropdown {
                objectName: "goldBranchDropdown"
                width: parent.width
                label: qsTr("Branch")
                items: form.controller.branches
                value: form.controller.selectedBranch
                onPicked: value => form.controller.selectedBranch = value
            }
            KitTextField {
                objectName: "goldQuantityInput"
                width: parent.width
                placeholderText: qsTr("Enter the quantity in whole grams")
                leftPadding: 12
                rightPadding: 12
                topPadding: 16
                bottomPadding: 14
                background: OutlineBackground {
                    label: qsTr("Quantity")
                    labelName: "goldQuantityLabel"
                    focused: parent.activeFocus
                    failed: form.controller.quantityError !== ""
                }
                inputMethodHints: Qt.ImhDigitsOnly
                // A point gets through to be refused with a message, never in silence.
                validator: RegularExpressionValidator { regularExpression: AmountRules.typingExpression("", false) }
                text: form.controller.quantityText
                onTextEdited: form.controller.quantityText = text
            }
            Text {
                objectName: "goldQuantityMessage"
                visible: text !== ""
                width: parent.width
                wrapMode: Text.Wrap
                maximumLineCount: 2
                text: form.controller.quantityError !== "" ? form.controller.quantityError : form.controller.quantityWords
                color: form.controller.quantityError !== "" ? KitPalette.error : KitPalette.onSurfaceVariant
                font.family: KitPalette.fontFamily
                font.pixelSize: 12
            }
            KitTextArea {
                objectName: "goldOrderNote"
                width: parent.width
                placeholderText: qsTr("Enter your note")
                wrapMode: TextEdit.Wrap
                leftPadding: 12
                rightPadding: 12
                topPadding: 16
                bottomPadding: 14
                // Three lines tall from the start, as the note may run on.
                height: Math.max(implicitHeight, 3 * font.pixelSize * 1.4 + topPadding + bottomPadding)
                background: OutlineBackground {
                    label: qsTr("Note")
                    labelName: "goldNoteLabel"
                    focused: parent.activeFocus
                }
                text: form.controller.note
                onTextChanged: if (text !== form.controller.note) form.controller.note = text
            }
        }
    }

    Component {
        id: buttons
        KitButton {
            objectName: "goldWithdrawContinue"
            text: qsTr("Continue")
            flat: true
            font.bold: true
            Material.foreground: "#B8860B"
            onClicked: form.controller.submit()
        }
    }
}
