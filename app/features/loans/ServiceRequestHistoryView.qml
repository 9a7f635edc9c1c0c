pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Loans

// The "History" tab: earlier service requests by day, more loaded at the
// list's end.
Item {
    id: view

    required property BankRequestsPageController pageController
    required property PagedListController list

    PageStateView {
        anchors.fill: parent
        pageState: view.list ? view.list.pageState : PageState.Loading
        online: App.controller.networkStatus
        errorText: view.list ? view.list.errorText : ""
        retryOnError: true
        onRetry: view.list.reload()
        content: ListView {
            id: days
            objectName: "requestHistoryList"
            clip: true
            spacing: 8
            topMargin: 8
            bottomMargin: 8
            model: view.list
            onAtYEndChanged: if (days.atYEnd && days.count > 0) view.list.loadMore()
            delegate: Column {
                id: day
                required property var item
                required property int index
                width: days.width
                spacing: 6
                LabelValueRow {
                    x: 16
                    width: days.width - 32
                    label: Formatting.formatLongDate(day.item.date, App.strings && App.strings.languageCode === "ar" ? "ar" : "en")
                    value: String(day.item.count)
                }
                Repeater {
                    model: day.item.transactions
                    delegate: Column {
                        id: entry
                        required property var modelData
                        required property int index
                        readonly property var row: view.pageController.requestRow(entry.modelData)
                        objectName: "requestEntry_" + day.index + "_" + entry.index
                        x: 16
                        width: days.width - 32
                        spacing: 4
                        RowLayout {
                            width: entry.width
                            spacing: 8
                            Rectangle {
                                Layout.preferredWidth: Math.max(60, status.implicitWidth + 12)
                                Layout.preferredHeight: status.implicitHeight + 6
                                radius: 6
                                color: entry.row.statusColor
                                Label {
                                    id: status
                                    objectName: "requestStatus"
                                    anchors.centerIn: parent
                                    color: "white"
                                    font.pixelSize: 11
                                    text: entry.row.statusText
                                }
                            }
                            Label { text: entry.row.dateLabel }
                            // Apart from its label: in a right-to-left line
                            // the date's parts came out reversed.
                            Label {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                elide: Text.ElideRight
                                text: entry.row.date
                            }
                        }
                        Label {
                            width: entry.width
                            elide: Text.ElideRight
                            text: entry.row.accountLabel + entry.row.account
                        }
                        SeparatorLine { width: entry.width }
                    }
                }
            }
        }
    }
}
