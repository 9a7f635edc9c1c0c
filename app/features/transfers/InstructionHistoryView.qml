pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Transfers

// The History tab: the active standing instructions by start date, loaded
// whole (no pull-down, no load-more), each with its cancel button.
Item {
    id: view

    required property StandingInstructionsPageController pageController
    required property PagedListController list

    PageStateView {
        anchors.fill: parent
        pageState: view.list ? view.list.pageState : PageState.Loading
        online: App.controller.networkStatus
        errorText: view.list ? view.list.errorText : ""
        onRetry: view.list.loadIfEmpty()
        content: ListView {
            id: days
            objectName: "instructionHistoryList"
            clip: true
            spacing: 6
            topMargin: 8
            bottomMargin: 8
            boundsBehavior: Flickable.StopAtBounds
            // One row per day heading and one per instruction: only the rows
            // in sight are built, however many start on one day.
            model: SectionRowsModel { source: view.list }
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
                InstructionCard {
                    visible: !row.header
                    objectName: row.header ? "" : "instructionCard_" + row.sectionIndex + "_" + row.entryIndex
                    width: Math.min(days.width - 16, 720)
                    x: (days.width - width) / 2
                    card: row.header ? ({}) : view.pageController.instructionCard(row.entry)
                    onCancelRequested: view.pageController.cancelInstruction(row.entry)
                }
            }
        }
    }
}
