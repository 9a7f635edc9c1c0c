pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui

// One currency's terms: {label, value} cells, two a row, label over value.
Rectangle {
    id: table

    required property var cells

    implicitHeight: grid.implicitHeight + 16
    radius: 8
    color: KitPalette.surface
    border.color: KitPalette.divider

    GridLayout {
        id: grid
        anchors.fill: parent
        anchors.margins: 8
        columns: 2
        rowSpacing: 8
        columnSpacing: 12
        Repeater {
            model: table.cells
            delegate: ColumnLayout {
                id: cell
                required property var modelData
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                spacing: 2
                Label {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    opacity: 0.7
                    font.pixelSize: 12
                    text: cell.modelData.label
                }
                Label {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    // At the reading side whatever the value's own
                    // direction (a server's Latin name, an amount).
                    horizontalAlignment: Text.AlignLeft
                    font.bold: true
                    text: cell.modelData.value
                }
            }
        }
    }
}
