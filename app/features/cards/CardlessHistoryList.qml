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
                    delegate: CardlessHistoryCard {
                        id: entry
                        required property var modelData
                        required property int index
                        objectName: "cardlessEntry" + entry.place
                        place: "_" + day.index + "_" + entry.index
                        width: days.width - 16
                        x: 8
                        pageController: view.pageController
                        record: entry.modelData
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
