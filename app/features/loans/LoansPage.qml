pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Loans

// "/app/eLoan": the customer's loan accounts one at a time, then the
// request, orders and repayment tiles.
Page {
    id: page

    property RouteRecord route
    required property LoansController controller
    property bool standalone

    // One label over its value.
    component InfoCell: ColumnLayout {
        id: infoCell
        required property string label
        required property string value
        property string cellName
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        spacing: 2
        Label { text: qsTr(infoCell.label); opacity: 0.7; font.pixelSize: 12 }
        Label {
            objectName: infoCell.cellName
            Layout.fillWidth: true
            // At the reading side whatever the value's own direction
            // (a branch's Latin name, digits).
            horizontalAlignment: Text.AlignLeft
            text: infoCell.value
            font.bold: true
            wrapMode: Text.Wrap
        }
    }

    // A title over a subtitle, with the arrow toward the reading end.
    component ActionTile: ItemDelegate {
        id: tile
        required property string title
        required property string subtitle
        Layout.fillWidth: true
        contentItem: RowLayout {
            spacing: 12
            TitleSubtitleText {
                Layout.fillWidth: true
                title: qsTr(tile.title)
                subtitle: qsTr(tile.subtitle)
                titleSize: 16
            }
            KitIcon { glyph: tile.mirrored ? "\ue5cb" : "\ue5cc"; size: 24; color: KitPalette.onSurface }
        }
    }

    objectName: "loansPage"
    background: Rectangle { color: KitPalette.background }
    Component.onCompleted: page.controller.load()

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        ControllerPageHeader {
            anchors.fill: parent
            title: qsTr("Eloan")
            onBack: if (!App.popups.popupOpen) App.router.back()
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: column.implicitHeight + 32
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            readonly property real side: Math.max(16, LayoutRules.desktopSidePadding(flick.width, 0) ?? 0)
            x: column.side
            y: 16
            width: flick.width - 2 * column.side
            spacing: 12

            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                visible: page.controller.pageState === PageState.Loading
                running: visible
            }

            // A failed list: its text and "Try again" in the card's place.
            ColumnLayout {
                Layout.fillWidth: true
                visible: page.controller.pageState === PageState.Error
                spacing: 8
                Label {
                    objectName: "loansError"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: KitPalette.error
                    text: page.controller.errorText !== "" ? page.controller.errorText : qsTr("Unknown error")
                }
                AppButton {
                    objectName: "loansRetry"
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTr("Try again")
                    onClicked: page.controller.load()
                }
            }

            ColumnLayout {
                objectName: "noLoanAccount"
                Layout.fillWidth: true
                visible: page.controller.pageState === PageState.Success && !page.controller.hasLoanAccounts
                spacing: 6
                KitIcon {
                    Layout.alignment: Qt.AlignHCenter
                    glyph: "\ue84f"
                    size: 80
                    color: KitPalette.primary
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font.bold: true
                    text: qsTr("You don't have any loan account!")
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: qsTr("to open account & request loan")
                }
                RowLayout {
                    Layout.alignment: Qt.AlignHCenter
                    Label { text: qsTr("please") }
                    KitButton {
                        objectName: "loansClickHere"
                        flat: true
                        text: qsTr("click here")
                        onClicked: page.controller.openLoanRequest()
                    }
                }
                Item { Layout.preferredHeight: 40 }
            }

            AppDropdown {
                objectName: "loanAccountDropdown"
                Layout.fillWidth: true
                visible: page.controller.pageState !== PageState.Error && page.controller.hasLoanAccounts
                label: qsTr("Account")
                items: page.controller.accountNumbers
                value: page.controller.accountNumbers[page.controller.selectedIndex]
                onPicked: value => page.controller.selectAccount(page.controller.accountNumbers.indexOf(value))
            }

            Pane {
                objectName: "loanAccountCard"
                Layout.fillWidth: true
                visible: page.controller.pageState !== PageState.Error && page.controller.hasLoanAccounts
                Material.elevation: 2
                background: Rectangle { color: KitPalette.surface; radius: 8 }
                GridLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    columns: 2
                    rowSpacing: 12
                    columnSpacing: 12
                    InfoCell {
                        cellName: "loanApprovedAmount"
                        label: "Approved amount"
                        value: page.controller.approvedAmount + " " + qsTr(page.controller.approvedCurrency)
                    }
                    InfoCell {
                        cellName: "loanOutstandingAmount"
                        label: "Outstanding amount"
                        value: page.controller.outstandingAmount + " " + qsTr(page.controller.outstandingCurrency)
                    }
                    InfoCell { label: "Interest rate"; value: page.controller.interestRate }
                    InfoCell { label: "Branch"; value: qsTr(page.controller.branchName) }
                    InfoCell { label: "Opening Date"; value: page.controller.openingDate }
                    InfoCell { label: "Maturity Date"; value: page.controller.maturityDate }
                }
            }

            ActionTile {
                objectName: "loanRequestTile"
                title: "Request loan"
                subtitle: "You can ask for new loan online"
                onClicked: page.controller.openLoanRequest()
            }
            SeparatorLine { Layout.fillWidth: true }
            ActionTile {
                objectName: "loanOrdersTile"
                title: "Loan orders"
                subtitle: "Loan orders history"
                onClicked: page.controller.openFinancingOrders()
            }
            SeparatorLine { Layout.fillWidth: true; visible: repaymentTile.visible }
            ActionTile {
                id: repaymentTile
                objectName: "loanRepaymentTile"
                visible: page.controller.hasLoanAccounts
                title: "Loan repayment"
                subtitle: "Make a payment for your loan"
                onClicked: page.controller.openLoanRepayment()
            }
        }
    }
}
