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
                spacing: 8
                model: view.list
                refreshStatus: view.list.refreshStatus
                loadStatus: view.list.loadStatus
                onRefreshRequested: view.list.refresh()
                onLoadMoreRequested: view.list.loadMore()
                delegate: Column {
                    id: day
                    required property var item
                    required property int index
                    width: days.width
                    spacing: 6
                    LabelValueRow {
                        objectName: "oilHistoryDay_" + day.index
                        x: 8
                        width: days.width - 16
                        label: view.pageController.dayTitle(day.item.date)
                        value: String(day.item.count)
                    }
                    Repeater {
                        model: day.item.transactions
                        delegate: OilHistoryCard {
                            required property var modelData
                            required property int index
                            objectName: "oilHistoryCard_" + day.index + "_" + index
                            width: days.width - 16
                            x: 8
                            card: view.pageController.historyCard(modelData)
                            onReceiptRequested: view.pageController.showPaymentReceipt(modelData)
                            onDuplicateRequested: view.pageController.duplicatePayment(modelData)
                        }
                    }
                }
            }
        }
    }
}
