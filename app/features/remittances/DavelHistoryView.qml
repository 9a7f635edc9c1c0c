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
            spacing: 8
            model: view.list
            onAtYEndChanged: if (atYEnd && count > 0) view.list.loadMore()
            onDraggingChanged: if (!dragging && contentY < -70) view.list.refresh()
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
                    delegate: DavelHistoryCard {
                        required property var modelData
                        required property int index
                        objectName: "davelCard_" + day.index + "_" + index
                        width: days.width - 16
                        x: 8
                        card: view.pageController.historyCard(modelData)
                        onReceiptRequested: view.pageController.showRemittanceReceipt(modelData)
                        onQueryRequested: view.pageController.queryRemittance(modelData)
                        onCancelRequested: view.pageController.cancelRemittance(modelData)
                    }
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
