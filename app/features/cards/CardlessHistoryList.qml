pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Core
import Zivra.Ui
import Zivra.Cards

// The History tab: the orders by the day they expire; the end of the list
// loads more.
Item {
    id: view

    required property CardlessPageController pageController
    required property PagedListController list

    PageStateView {
        anchors.fill: parent
        anchors.leftMargin: LayoutRules.desktopSidePadding(view.width, 0)
        anchors.rightMargin: LayoutRules.desktopSidePadding(view.width, 0)
        pageState: view.list.pageState
        online: App.controller.networkStatus
        errorText: view.list.errorText
        emptyText: qsTr("No data available right now!")
        onRetry: view.list.loadIfEmpty()
        content: ListView {
            id: days
            objectName: "cardlessHistoryList"
            clip: true
            spacing: 6
            // One row per day heading and one per order: only the rows in
            // sight are built, however many expire on one day.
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
                CardlessHistoryCard {
                    id: entry
                    visible: !row.header
                    objectName: row.header ? "" : "cardlessEntry" + entry.place
                    place: "_" + row.sectionIndex + "_" + row.entryIndex
                    width: days.width - 16
                    x: 8
                    pageController: view.pageController
                    record: row.entry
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
