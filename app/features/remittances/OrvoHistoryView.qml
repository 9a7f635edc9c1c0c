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
                spacing: 6
                // One row per day heading and one per transfer: only the rows
                // in sight are built, however long a day is.
                model: SectionRowsModel { source: view.list }
                onAtYEndChanged: if (atYEnd && count > 0) view.list.loadMore()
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
                        x: 8
                        width: days.width - 16
                        label: view.pageController.dayTitle(row.section.date)
                        value: String(row.section.count)
                    }
                    OrvoHistoryCard {
                        visible: !row.header
                        objectName: row.header ? "" : "orvoCard_" + row.sectionIndex + "_" + row.entryIndex
                        width: days.width - 16
                        x: 8
                        card: row.header ? ({}) : view.pageController.historyCard(row.entry)
                        onReceiptRequested: view.pageController.showTransferReceipt(row.entry)
                        onQueryRequested: view.pageController.queryTransfer(row.entry)
                        onCancelRequested: view.pageController.cancelTransfer(row.entry)
                        onDuplicateRequested: view.pageController.duplicateTransfer(row.entry)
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
