pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui

// Exactly one of a few options, as chips that wrap onto more lines. `items`
// are maps with "value", the translated "label" and "selected" (ChoiceChips'
// form); a tap selects that chip alone, even the selected one, and tells
// `chosen` with the chosen entry.
Flow {
    id: group

    property var items: []
    signal chosen(var item, int index)

    // The group's own copy: a choice shows at once, and a new list from the
    // owner replaces it.
    property var shown: items
    onItemsChanged: shown = items

    spacing: 6

    Repeater {
        // By count, so a choice updates the chips in place instead of making them again.
        model: group.shown ? group.shown.length : 0
        delegate: KitButton {
            id: chip
            required property int index
            readonly property var entry: group.shown[index] ?? ({})
            readonly property bool selected: entry.selected === true

            objectName: "choiceChip_" + index
            flat: true
            padding: 12
            topPadding: 6
            bottomPadding: 6
            topInset: 0
            bottomInset: 0
            font.family: KitPalette.fontFamily
            text: String(entry.label ?? "")
            contentItem: Text {
                text: chip.text
                font: chip.font
                color: chip.selected ? KitPalette.onPrimary : KitPalette.onSurface
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 20
                color: chip.selected ? KitPalette.primary : KitPalette.surfaceContainerHigh
            }
            onClicked: {
                const at = chip.index
                const list = ChoiceChips.choose(group.shown, at)
                group.shown = list
                group.chosen(list[at], at)
            }
        }
    }
}
