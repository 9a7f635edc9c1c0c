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
            model: view.list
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
                    delegate: InstructionCard {
                        required property var modelData
                        required property int index
                        objectName: "instructionCard_" + day.index + "_" + index
                        width: Math.min(days.width - 16, 720)
                        x: (days.width - width) / 2
                        card: view.pageController.instructionCard(modelData)
                        onCancelRequested: view.pageController.cancelInstruction(modelData)
                    }
                }
            }
        }
    }
}
