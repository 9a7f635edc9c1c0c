pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Core
import Zivra.Home

// The sections the width allows: a list below 1050, from 1050 on a grid of
// two columns whose tiles follow the dashboard's tile pattern.
Item {
    id: sections

    required property HomeController controller

    readonly property var all: controller ? controller.sections : []
    readonly property var types: all.map(s => s.type)
    readonly property var shown: HomeLayout.sectionIndexes(width, types, controller ? controller.quickAccessAllowed : true)
                                     .map(i => all[i])
    readonly property bool grid: HomeLayout.usesGrid(width)
    readonly property var tiles: grid ? HomeLayout.tileLayout(width, shown.map(s => s.type)) : []
    readonly property real rowHeight: 56

    implicitHeight: grid ? gridBox.height : list.height
    height: implicitHeight

    Column {
        id: list
        visible: !sections.grid
        width: parent.width
        spacing: 8
        Repeater {
            model: sections.grid ? [] : sections.shown
            delegate: SectionDelegate {
                required property var modelData
                width: list.width
                section: modelData
                controller: sections.controller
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
                model: sections.grid ? sections.shown.filter((s, i) => i % 2 === 0) : []
                delegate: SectionDelegate {
                    required property var modelData
                    width: leftColumn.width
                    section: modelData
                    controller: sections.controller
                    wide: true
                }
            }
        }
        Column {
            id: rightColumn
            x: gridBox.columnWidth + 4
            width: gridBox.columnWidth
            spacing: 4
            Repeater {
                model: sections.grid ? sections.shown.filter((s, i) => i % 2 === 1) : []
                delegate: SectionDelegate {
                    required property var modelData
                    width: rightColumn.width
                    section: modelData
                    controller: sections.controller
                    wide: true
                }
            }
        }
    }
}
