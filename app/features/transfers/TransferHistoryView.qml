pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Transfers

// The History tab: the customer's transfers of the page's kind by day,
// searchable, each with its receipt and "Duplicate".
Item {
    id: view

    required property TransferPageController pageController
    // The page's history list (a paged list model).
    required property PagedListController list

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SearchField {
            id: search
            objectName: "historySearchField"
            Layout.fillWidth: true
            Layout.margins: 8
            visible: view.pageController.searchVisible
            text: view.pageController.searchText
            onEdited: text => view.pageController.searchText = text
            searchable: true
            onSearchRequested: view.pageController.search()
        }

        PageStateView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            pageState: view.list ? view.list.pageState : PageState.Loading
            online: App.controller.networkStatus
            errorText: view.list ? view.list.errorText : ""
            onRetry: view.list.loadIfEmpty()
            content: ListView {
                id: days
                objectName: "transferHistoryList"
                clip: true
                spacing: 8
                model: view.list
                onAtYEndChanged: if (atYEnd && count > 0) view.list.loadMore()
                delegate: Column {
                    id: day
                    required property var item
                    required property int index
                    width: days.width
                    spacing: 6
                    LabelValueRow {
                        x: 8
                        width: days.width - 16
                        label: Formatting.formatLongDate(day.item.date, App.strings && App.strings.languageCode === "ar" ? "ar" : "en")
                        value: String(day.item.count)
                    }
                    Repeater {
                        model: day.item.transactions
                        delegate: TransferHistoryCard {
                            required property var modelData
                            required property int index
                            objectName: "historyCard_" + day.index + "_" + index
                            width: days.width - 16
                            x: 8
                            card: view.pageController.historyCard(modelData)
                            onReceiptRequested: view.pageController.showTransferReceipt(modelData)
                            onDuplicateRequested: view.pageController.duplicateTransfer(modelData)
                        }
                    }
                }
                ListParts {
                    view: days
                    footerContent: LoadMoreFooter {
                        width: days.width
                        loadStatus: view.list ? view.list.loadStatus : ListLoadStatus.Idle
                    }
                }
            }
        }
    }
}
