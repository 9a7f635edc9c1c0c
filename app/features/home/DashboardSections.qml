pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Core
import Zivra.Home

// The sections the width allows: a list below 1050, from 1050 on a grid of
// two columns, each section in the column the model gives it.
Item {
    id: sections

    required property HomeController controller

    readonly property bool grid: HomeLayout.usesGrid(width)

    implicitHeight: grid ? gridBox.height : list.height
    height: implicitHeight

    Column {
        id: list
        visible: !sections.grid
        width: parent.width
        spacing: 8
        Repeater {
            model: sections.grid || !sections.controller ? null : sections.controller.sections
            delegate: SectionDelegate {
                required property string type
                width: list.width
                controller: sections.controller
                shown: sections.controller !== null && HomeLayout.sectionShown(sections.width, type, sections.controller.quickAccessAllowed)
            }
        }
    }

    Item {
        id: gridBox
        visible: sections.grid
        width: parent.width
        height: Math.max(leftColumn.height, rightColumn.height)
        readonly property real columnWidth: (width - 4) / 2

        Column {
            id: leftColumn
            width: gridBox.columnWidth
            spacing: 4
            Repeater {
                model: sections.grid && sections.controller ? sections.controller.sections : null
                delegate: SectionDelegate {
                    required property int gridColumn
                    width: leftColumn.width
                    controller: sections.controller
                    wide: true
                    shown: gridColumn === 0
                }
            }
        }
        Column {
            id: rightColumn
            x: gridBox.columnWidth + 4
            width: gridBox.columnWidth
            spacing: 4
            Repeater {
                model: sections.grid && sections.controller ? sections.controller.sections : null
                delegate: SectionDelegate {
                    required property int gridColumn
                    width: rightColumn.width
                    controller: sections.controller
                    wide: true
                    shown: gridColumn === 1
                }
            }
        }
    }
}
