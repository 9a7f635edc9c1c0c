import QtQuick
import QtQuick.Controls.Material

// The pages' tool bar: Material's bar with its shadow drawn as a plain
// gradient band beside it. Material's elevation renders the bar offscreen
// and a blurred copy of it, megabytes for each page that has a bar.
ToolBar {
    id: bar

    readonly property bool footer: bar.position === ToolBar.Footer

    background: Rectangle {
        implicitHeight: 48
        color: bar.Material.toolBarColor

        // Under a header, over a footer (its own drop falls off the window).
        Rectangle {
            y: bar.footer ? -height : parent.height
            width: parent.width
            height: bar.footer ? 4 : 10
            // Dark at the bar, fading fast, as a soft blur does.
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, bar.footer ? 0 : 0.31) }
                GradientStop { position: 0.3; color: Qt.rgba(0, 0, 0, bar.footer ? 0.02 : 0.14) }
                GradientStop { position: 0.6; color: Qt.rgba(0, 0, 0, bar.footer ? 0.05 : 0.035) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, bar.footer ? 0.10 : 0) }
            }
        }
    }
}
