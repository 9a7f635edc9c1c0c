import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui

// The time, weekday and date while the sidebar is expanded. The lines span
// the block so that each starts on the reading side (in right-to-left the
// shorter weekday and date sat under the time's left end).
ColumnLayout {
    id: clock

    property var lines: []

    spacing: 2
    Label {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignLeft
        text: clock.lines.length > 0 ? clock.lines[0] : ""
        font.pixelSize: 26
        font.bold: true
        color: KitPalette.onSurface
    }
    Label {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignLeft
        text: clock.lines.length > 1 ? clock.lines[1] : ""
        font.pixelSize: 13
        opacity: 0.5
        color: KitPalette.onSurface
    }
    Label {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignLeft
        text: clock.lines.length > 2 ? clock.lines[2] : ""
        font.pixelSize: 13
        opacity: 0.5
        color: KitPalette.onSurface
    }
}
