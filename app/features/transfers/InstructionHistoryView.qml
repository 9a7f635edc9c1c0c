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
            spacing: 8
            topMargin: 8
            bottomMargin: 8
            boundsBehavior: Flickable.StopAtBounds
            model: SectionRowsModel { source: view.list }
            delegate: Column {
                id: row
                required property bool header
                required property var section
                required property var entry
                required property int sectionIndex
                required property int entryIndex
                width: days.width
                spacing: 6
                LabelValueRow {
                    visible: row.header
                    x: 16
                    width: days.width - 32
                    label: row.header ? Formatting.formatLongDate(row.section.date, App.strings && App.strings.languageCode === "ar" ? "ar" : "en") : ""
                    value: row.header ? String(row.section.count) : ""
                }
                Loader {
                    active: !row.header
                    sourceComponent: InstructionCard {
                        objectName: "instructionCard_" + row.sectionIndex + "_" + row.entryIndex
                        width: Math.min(days.width - 16, 720)
                        x: (days.width - width) / 2
                        card: view.pageController.instructionCard(row.entry)
                        onCancelRequested: view.pageController.cancelInstruction(row.entry)
                    }
                }
            }
        }
    }
}
