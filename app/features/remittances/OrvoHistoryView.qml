pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Remittances

// The History tab: the Orvo transfers by day, searchable from the title
// bar; the end of the list loads more.
Item {
    id: view

    required property OrvoMoneyPageController pageController
    required property PagedListController list

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SearchField {
            objectName: "orvoSearchField"
            Layout.fillWidth: true
            Layout.margins: 8
            visible: view.pageController.searchOpen
            autofocus: true
            searchable: true
            clearable: true
            text: view.pageController.searchText
            onEdited: text => view.pageController.searchText = text
            onSearchRequested: view.pageController.searchHistory()
            onCleared: view.pageController.searchOpen = false
        }

        PageStateView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            pageState: view.list.pageState
            online: App.controller.networkStatus
            errorText: view.list.errorText
            emptyText: qsTr("No data available right now!")
            onRetry: view.list.loadIfEmpty()
            content: ListView {
                id: days
                objectName: "orvoHistoryList"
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
                        label: view.pageController.dayTitle(day.item.date)
                        value: String(day.item.count)
                    }
                    Repeater {
                        model: day.item.transactions
                        delegate: OrvoHistoryCard {
                            required property var modelData
                            required property int index
                            objectName: "orvoCard_" + day.index + "_" + index
                            width: days.width - 16
                            x: 8
                            card: view.pageController.historyCard(modelData)
                            onReceiptRequested: view.pageController.showTransferReceipt(modelData)
                            onQueryRequested: view.pageController.queryTransfer(modelData)
                            onCancelRequested: view.pageController.cancelTransfer(modelData)
                            onDuplicateRequested: view.pageController.duplicateTransfer(modelData)
                        }
                    }
                }
                ListParts {
                    view: days
                    footerContent: LoadMoreFooter {
                        width: days.width
                        loadStatus: view.list.loadStatus
                    }
                }
            }
        }
    }
}
