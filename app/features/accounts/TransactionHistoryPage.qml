pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Accounts

// "/app/reports/transactions/:id": the statement of one account by day,
// its account choice, filter sheet, export and the receipt of a row.
Page {
    id: page

    property RouteRecord route
    required property TransactionHistoryController controller
    property bool standalone
    // Hosts that show their own title (the gold platform) hide this one.
    property string pageTitle: qsTr("Transaction History")
    property bool showHeader: true

    objectName: "transactionHistoryPage"
    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        visible: page.showHeader
        height: page.showHeader ? implicitHeight : 0
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        ControllerPageHeader {
            anchors.fill: parent
            title: page.pageTitle
            onBack: if (!App.popups.popupOpen) App.router.back()
            ToolButton {
                objectName: "filterButton"
                font.family: "Material Icons"
                text: "\ue152"
                onClicked: page.controller.openFilterSheet()
            }
            ToolButton {
                objectName: "exportButton"
                font.family: "Material Icons"
                text: "\ue5d4"
                onClicked: exportMenu.open()
                Menu {
                    id: exportMenu
                    objectName: "exportMenu"
                    MenuItem { objectName: "export_csv"; text: "csv"; onTriggered: page.controller.exportStatement("csv") }
                    MenuItem { objectName: "export_pdf"; text: "pdf"; onTriggered: page.controller.exportStatement("pdf") }
                }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 64
            AppDropdown {
                objectName: "reportAccount"
                visible: page.controller && page.controller.selectedAccount !== ""
                anchors.fill: parent
                anchors.margins: 8
                label: qsTr("Account")
                items: page.controller ? page.controller.accounts : []
                value: page.controller ? page.controller.selectedAccount : ""
                onPicked: value => page.controller.selectReportAccount(value)
            }
        }

        PageStateView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            pageState: page.controller ? page.controller.status : PageState.Loading
            online: App.controller.networkStatus
            emptyText: qsTr("No activity found for this account ID for the specified period.")
            errorText: page.controller ? page.controller.errorText : ""
            retryOnError: true
            onRetry: page.controller.reloadWhenEmpty()
            content: ListView {
                objectName: "statementList"
                clip: true
                model: page.controller.rows
                ScrollBar.vertical: ScrollBar {}
                delegate: StatementRowDelegate {
                    width: ListView.view.width
                    showBalance: page.controller.showRunningBalance
                    onOpened: itemIndex => page.controller.openTransactionDetails(itemIndex)
                }
            }
        }
    }

    DatePickerDialog {
        id: picker
        objectName: "filterDatePicker"
        property string field
        onPicked: date => page.controller.setPickedDate(picker.field, date)
        onClosed: page.controller.datePickerClosed()
    }
    Connections {
        // As a plain object: the lint of Qt 6.4 cannot follow the
        // controller's base class to QObject.
        target: page.controller as QtObject
        function onDatePickRequested(field, initial, first, last) {
            picker.field = field
            picker.openOn(initial, first, last)
        }
    }
}
