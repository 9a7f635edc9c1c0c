import QtQuick
import Zivra.Ui

// A dashed line along the top edge: dashes of 9, each followed by the gap.
Item {
    id: line

    property real padding: 0
    property color color: KitPalette.divider
    property real strokeWidth: 1
    property real gap: 5

    implicitHeight: line.strokeWidth + 2 * line.padding
    implicitWidth: 100

    Canvas {
        id: canvas
        anchors.fill: parent
        anchors.margins: line.padding
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.strokeStyle = line.color
            ctx.lineWidth = line.strokeWidth
            ctx.beginPath()
            for (let x = 0; x < width; x += 9 + line.gap) {
                ctx.moveTo(x, 0)
                ctx.lineTo(x + 9, 0)
            }
            ctx.stroke()
        }
        onWidthChanged: requestPaint()
        Connections {
            target: line
            function onColorChanged() { canvas.requestPaint() }
            function onGapChanged() { canvas.requestPaint() }
            function onStrokeWidthChanged() { canvas.requestPaint() }
        }
    }
}
