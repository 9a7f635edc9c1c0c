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
                        label: Formatting.formatLongDate(row.section.date, App.strings && App.strings.languageCode === "ar" ? "ar" : "en")
                        value: String(row.section.count)
                    }
                    TransferHistoryCard {
                        visible: !row.header
                        objectName: row.header ? "" : "historyCard_" + row.sectionIndex + "_" + row.entryIndex
                        width: days.width - 16
                        x: 8
                        card: row.header ? ({}) : view.pageController.historyCard(row.entry)
                        onReceiptRequested: view.pageController.showTransferReceipt(row.entry)
                        onDuplicateRequested: view.pageController.duplicateTransfer(row.entry)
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
