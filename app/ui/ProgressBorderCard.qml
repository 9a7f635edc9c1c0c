import QtQuick
import Zivra.Ui

// A border around its content that shrinks with a countdown's progress:
// the remaining part over a track, 6 wide, gone once the progress is 0.
Item {
    id: card

    property real progress: 0
    property color color: KitPalette.primary
    property color backgroundColor: KitPalette.withAlpha(KitPalette.primary, 0.2)
    property bool borderEnabled: true
    property real radius: 0
    // "outside", "center" or "inside" the content's edge
    property string borderPosition: "outside"
    default property alias content: holder.data

    readonly property real stroke: 6
    readonly property real offset: card.borderPosition === "outside" ? card.stroke / 2
                                  : card.borderPosition === "inside" ? -card.stroke / 2 : 0

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
    }

    Canvas {
        id: canvas
        visible: card.borderEnabled
        anchors.fill: parent
        anchors.margins: -(card.offset + card.stroke / 2)
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const inset = card.stroke / 2
            const w = width - 2 * inset
            const h = height - 2 * inset
            const r = Math.max(0, Math.min(card.radius + card.offset, w / 2, h / 2))
            const fraction = Math.max(0, Math.min(1, card.progress))
            function outline() {
                // Clockwise from the top centre, so the drawn part shrinks back to it.
                ctx.beginPath()
                ctx.moveTo(inset + w / 2, inset)
                ctx.arcTo(inset + w, inset, inset + w, inset + h, r)
                ctx.arcTo(inset + w, inset + h, inset, inset + h, r)
                ctx.arcTo(inset, inset + h, inset, inset, r)
                ctx.arcTo(inset, inset, inset + w, inset, r)
                ctx.closePath()
            }
            ctx.lineCap = "butt"
            ctx.lineWidth = card.progress > 0 ? card.stroke : 0 // the track goes with the countdown
            if (ctx.lineWidth > 0) {
                ctx.strokeStyle = card.backgroundColor
                outline()
                ctx.stroke()
            }
            if (fraction <= 0)
                return
            const perimeter = 2 * (w + h) - (8 - 2 * Math.PI) * r
            ctx.lineWidth = card.stroke
            ctx.strokeStyle = card.color
            ctx.setLineDash([fraction * perimeter / card.stroke, perimeter / card.stroke])
            outline()
            ctx.stroke()
        }
        Connections {
            target: card
            function onProgressChanged() { canvas.requestPaint() }
            function onColorChanged() { canvas.requestPaint() }
        }
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
    }
}
