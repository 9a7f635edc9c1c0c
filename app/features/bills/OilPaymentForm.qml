pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Bills

// The "Pay" tab: the operation type, the account to pay from, then the
// company branch with the amount and a note.
Item {
    id: form

    required property OilPaymentFormController controller

    PageStateView {
        anchors.fill: parent
        pageState: form.controller.status
        online: App.controller.networkStatus
        emptyText: qsTr("No data available right now!")
        onRetry: form.controller.start()
        content: StepFlowView {
            objectName: "oilSteps"
            flow: StepFlow { count: 3; currentStep: form.controller.step }
            titles: [qsTr("Operation type"), qsTr("From Account"), qsTr("Information")]
            subtitles: form.controller.subtitles
            contents: [typeStep, accountStep, informationStep]
            controls: buttons
        }
    }

    Component {
        id: typeStep
        Flow {
            spacing: 8
            Repeater {
                model: form.controller.typeNames
                delegate: KitButton {
                    id: segment
                    required property string modelData
                    required property int index
                    readonly property bool selected: segment.index === form.controller.typeIndex
                    objectName: "oilType_" + segment.index
                    flat: !segment.selected
                    highlighted: segment.selected
                    font.family: KitPalette.fontFamily
                    text: segment.modelData
                    onClicked: form.controller.typeIndex = segment.index
                }
            }
        }
    }

    Component {
        id: accountStep
        ListView {
            id: accounts
            objectName: "oilAccounts"
            width: parent ? parent.width : 0
            implicitHeight: Math.min(contentHeight, 230)
            height: implicitHeight
            clip: true
            interactive: contentHeight > height
            // Rows past the box's height are reached by scrolling: the bar says so.
            ScrollBar.vertical: ScrollBar { policy: accounts.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }
            model: form.controller.accountTiles
            delegate: AccountTile {
                required property var modelData
                required property int index
                objectName: "oilAccount_" + index
                width: Math.min(accounts.width - (accounts.interactive ? 12 : 0), 560)
                // A vertical list places its rows at x 0 in both directions.
                x: accounts.effectiveLayoutDirection === Qt.RightToLeft ? accounts.width - width : 0
                label: modelData.label
                accountNumber: modelData.number
                balance: modelData.balance
                currency: modelData.currency
                checked: index === form.controller.accountIndex
                onClicked: form.controller.chooseAccount(index)
            }
        }
    }

    Component {
        id: informationStep
        Column {
            spacing: 12
            DropdownFormField {
                objectName: "oilBranch"
                width: parent.width
                hint: qsTr("Oil/Gas Company Branch")
                items: form.controller.branches
                initialValue: form.controller.branchIndex
                shownError: form.controller.branchError === "" ? "" : qsTr(form.controller.branchError)
                onChanged: value => form.controller.branchIndex = value
            }
            Label {
                objectName: "oilBranchAccount"
                visible: text !== ""
                width: parent.width
                leftPadding: 12
                rightPadding: 12
                horizontalAlignment: Text.AlignLeft
                font.family: KitPalette.fontFamily
                font.pixelSize: 12
                color: KitPalette.onSurfaceVariant
                text: form.controller.branchAccount
            }
            AmountQuantityField {
                objectName: "amountField"
                width: parent.width
                exchange: form.controller.exchange
            }
            LimitedTextArea {
                id: noteField
                objectName: "noteField"
                width: parent.width
                placeholderText: qsTr("Enter your note")
                height: Math.max(implicitHeight, 96)
                text: form.controller.note
                onTextChanged: form.controller.note = noteField.text
            }
        }
    }

    Component {
        id: buttons
        RowLayout {
            spacing: 12
            KitButton {
                objectName: "oilPrevious"
                visible: form.controller.step > 0
                text: qsTr("Previous")
                flat: true
                onClicked: form.controller.previous()
            }
            AppButton {
                objectName: "oilContinue"
                text: qsTr("Continue")
                onClicked: form.controller.next()
            }
        }
    }
}
