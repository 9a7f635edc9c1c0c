pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Core
import Zivra.Ui
import Zivra.Remittances

// The History tab: the agent deposits by day; a pull from the top
// reloads, the end of the list loads more.
Item {
    id: view

    required property AgentDepositPageController pageController
    required property PagedListController list

    PageStateView {
        anchors.fill: parent
        pageState: view.list.pageState
        online: App.controller.networkStatus
        errorText: view.list.errorText
        emptyText: qsTr("No data available right now!")
        onRetry: view.list.loadIfEmpty()
        content: ListView {
            id: days
            objectName: "agentDepositHistoryList"
            clip: true
            spacing: 6
            // One row per day heading and one per deposit: only the rows in
            // sight are built, however long a day is.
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
                    label: view.pageController.dayTitle(row.section.date)
                    value: String(row.section.count)
                }
                AgentDepositHistoryCard {
                    visible: !row.header
                    objectName: row.header ? "" : "agentDepositCard_" + row.sectionIndex + "_" + row.entryIndex
                    width: days.width - 16
                    x: 8
                    card: row.header ? ({}) : view.pageController.historyCard(row.entry)
                    onReceiptRequested: view.pageController.showDepositReceipt(row.entry)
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
