pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zivra.Cards

// The selected card's operations on a 4-column grid, each on the tile the
// controller's pattern gives it.
GridLayout {
    id: bar

    required property VirtualCardController controller
    readonly property int rowUnit: 70

    columns: 4
    rowSpacing: 4
    columnSpacing: 4

    Repeater {
        model: bar.controller.actions
        delegate: CardActionButton {
            id: action
            required property int index
            required property int rowSpan
            required property int columnSpan
            objectName: "cardAction_" + action.index
            Layout.fillWidth: true
            Layout.preferredWidth: action.columnSpan
            Layout.preferredHeight: action.rowSpan * bar.rowUnit + (action.rowSpan - 1) * bar.rowSpacing
            Layout.rowSpan: action.rowSpan
            Layout.columnSpan: action.columnSpan
            onTapped: bar.controller.runAction(action.index)
        }
    }
}
