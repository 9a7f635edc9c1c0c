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
            spacing: 6
            topMargin: 8
            bottomMargin: 8
            // One row per day heading and one per request: only the rows in
            // sight are built, however long a day is.
            model: SectionRowsModel { source: view.list }
            onAtYEndChanged: if (days.atYEnd && days.count > 0) view.list.loadMore()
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
                    x: 16
                    width: days.width - 32
                    label: Formatting.formatLongDate(row.section.date, App.strings && App.strings.languageCode === "ar" ? "ar" : "en")
                    value: String(row.section.count)
                }
                Column {
                    id: entry
                    readonly property var request: view.pageController.requestRow(row.entry)
                    visible: !row.header
                    objectName: row.header ? "" : "requestEntry_" + row.sectionIndex + "_" + row.entryIndex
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
                            color: entry.request.statusColor
                            Label {
                                id: status
                                objectName: "requestStatus"
                                anchors.centerIn: parent
                                color: "white"
                                font.pixelSize: 11
                                text: entry.request.statusText
                            }
                        }
                        Label { text: entry.request.dateLabel }
                        // Apart from its label: in a right-to-left line
                        // the date's parts came out reversed.
                        Label {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            elide: Text.ElideRight
                            text: entry.request.date
                        }
                    }
                    Label {
                        width: entry.width
                        elide: Text.ElideRight
                        text: entry.request.accountLabel + entry.request.account
                    }
                    SeparatorLine { width: entry.width }
                }
            }
        }
    }
}
