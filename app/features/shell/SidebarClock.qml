import QtQuick
import QtQuick.Controls.Material
import Zivra.Core

// The time, weekday and date while the sidebar is expanded.
Column {
    id: clock

    property var lines: []

    spacing: 2
    Label {
        text: clock.lines.length > 0 ? clock.lines[0] : ""
        font.pixelSize: 26
        font.bold: true
        color: App.theme.onSurface
    }
    Label {
        text: clock.lines.length > 1 ? clock.lines[1] : ""
        font.pixelSize: 13
        opacity: 0.5
        color: App.theme.onSurface
    }
    Label {
        text: clock.lines.length > 2 ? clock.lines[2] : ""
        font.pixelSize: 13
        opacity: 0.5
        color: App.theme.onSurface
    }
}
