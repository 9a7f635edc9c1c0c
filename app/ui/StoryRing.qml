import QtQuick
import Zivra.Ui

// The ring around a stories avatar: one arc per story, unwatched ones in
// the first colour. Segments come from PainterRules.storyRingSegments().
Canvas {
    id: ring

    property var segments: []   // [{ startDegrees, sweepDegrees, firstColour }]
    property color firstColour: "#4CAF50"
    property color secondColour: "grey"

    onSegmentsChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.lineWidth = 2
        ctx.lineCap = "round"
        const r = width / 2
        for (const s of ring.segments) {
            ctx.strokeStyle = s.firstColour ? ring.firstColour : ring.secondColour
            ctx.beginPath()
            const start = s.startDegrees * Math.PI / 180
            ctx.arc(width / 2, height / 2, r - 1, start, start + s.sweepDegrees * Math.PI / 180, false)
            ctx.stroke()
        }
    }
}
