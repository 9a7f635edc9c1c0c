pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Bills

// The History tab: the customer's oil and gas payments by day, searchable,
// each with its receipt and "Duplicate".
Item {
    id: view

    required property OilPaymentPageController pageController
    // The page's history list (a paged list model of day groups).
    required property PagedListController list

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SearchField {
            objectName: "oilSearchField"
            Layout.fillWidth: true
            Layout.margins: 8
            visible: view.pageController.searchVisible
            autofocus: true
            clearable: true
            text: view.pageController.searchText
            onEdited: text => view.pageController.searchText = text
            onCleared: view.pageController.setSearchVisible(false)
        }

        PageStateView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            pageState: view.pageController.historyState
            online: App.controller.networkStatus
            errorText: view.list.errorText
            emptyText: qsTr("No data available right now!")
            onRetry: view.list.loadIfEmpty()
            content: PullToRefreshList {
                id: days
                objectName: "oilHistoryList"
                spacing: 6
                // One row per day heading and one per payment: only the rows
                // in sight are built, however long a day is.
                model: SectionRowsModel { source: view.list }
                refreshStatus: view.list.refreshStatus
                loadStatus: view.list.loadStatus
                onRefreshRequested: view.list.refresh()
                onLoadMoreRequested: view.list.loadMore()
                delegate: Column {
                    id: row
                    required property bool header
                    required property var section
                    required property var entry
                    required property int sectionIndex
                    required property int entryIndex
                    width: days.width
                    // A day's heading stands 8 below the day before.
                    topPadding: row.header && row.sectionIndex > 0 ? 2 : 0
                    LabelValueRow {
                        visible: row.header
                        objectName: row.header ? "oilHistoryDay_" + row.sectionIndex : ""
                        x: 8
                        width: days.width - 16
                        label: view.pageController.dayTitle(row.section.date)
                        value: String(row.section.count)
                    }
                    OilHistoryCard {
                        visible: !row.header
                        objectName: row.header ? "" : "oilHistoryCard_" + row.sectionIndex + "_" + row.entryIndex
                        width: days.width - 16
                        x: 8
                        card: row.header ? ({}) : view.pageController.historyCard(row.entry)
                        onReceiptRequested: view.pageController.showPaymentReceipt(row.entry)
                        onDuplicateRequested: view.pageController.duplicatePayment(row.entry)
                    }
                }
            }
        }
    }
}
