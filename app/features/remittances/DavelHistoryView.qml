pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Core
import Zivra.Ui
import Zivra.Remittances

// The History tab: the customer's Davel remittances, sent and received, by
// day; a pull from the top reloads, the end of the list loads more.
Item {
    id: view

    required property DavelPageController pageController
    required property PagedListController list

    PageStateView {
        anchors.fill: parent
        pageState: view.list.pageState
        online: App.controller.networkStatus
        errorText: view.list.errorText
        onRetry: view.list.loadIfEmpty()
        content: ListView {
            id: days
            objectName: "davelHistoryList"
            clip: true
            spacing: 6
            // One row per day heading and one per remittance: only the rows
            // in sight are built, however long a day is.
            model: SectionRowsModel { source: view.list }
            onAtYEndChanged: if (atYEnd && count > 0) view.list.loadMore()
            onDraggingChanged: if (!dragging && contentY < -70) view.list.refresh()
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
                DavelHistoryCard {
                    visible: !row.header
                    objectName: row.header ? "" : "davelCard_" + row.sectionIndex + "_" + row.entryIndex
                    width: days.width - 16
                    x: 8
                    card: row.header ? ({}) : view.pageController.historyCard(row.entry)
                    onReceiptRequested: view.pageController.showRemittanceReceipt(row.entry)
                    onQueryRequested: view.pageController.queryRemittance(row.entry)
                    onCancelRequested: view.pageController.cancelRemittance(row.entry)
                }
            }
            ListParts {
                view: days
                footerContent: LoadMoreFooter {
                    objectName: "davelHistoryFooter"
                    width: days.width
                    loadStatus: view.list.loadStatus
                }
            }
        }
    }
}
