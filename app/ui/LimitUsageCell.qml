import QtQuick
import Zivra.Ui

// One cell of the limits grid: a ring filled to the used share, the limit
// inside it, the used amount and the caption below. Blank without a caption.
Item {
    id: cell

    required property var cell    // { caption, ratio, limitText, usedText }
    required property bool even   // even grid positions ring in the primary colour

    readonly property bool blank: !cell.cell || cell.cell.caption === ""

    Column {
        visible: !cell.blank
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 2

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 60
            height: 60
            Canvas {
                id: ring
                anchors.fill: parent
                property real ratio: cell.blank ? 0 : Math.min(cell.cell.ratio, 1)
                onRatioChanged: requestPaint()
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    ctx.lineWidth = 5
                    ctx.lineCap = "butt"
                    ctx.strokeStyle = KitPalette.withAlpha(KitPalette.onSurface, 0.12)
                    ctx.beginPath()
                    ctx.arc(30, 30, 27.5, 0, 2 * Math.PI)
                    ctx.stroke()
                    ctx.strokeStyle = cell.even ? KitPalette.primary : KitPalette.error
                    ctx.beginPath()
                    ctx.arc(30, 30, 27.5, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * ring.ratio)
                    ctx.stroke()
                }
            }
            Column {
                anchors.centerIn: parent
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: cell.blank ? "" : AmountRules.limitPercentText(cell.cell.ratio)
                    font.pixelSize: 10
                    color: KitPalette.onSurface
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: cell.blank ? "" : cell.cell.limitText
                    font.pixelSize: 7
                    color: KitPalette.onSurface
                }
            }
        }
        Text {
            width: cell.width
            horizontalAlignment: Text.AlignHCenter
            maximumLineCount: 2
            wrapMode: Text.Wrap
            text: cell.blank ? "" : cell.cell.usedText + "\n"
            font.pixelSize: 8
            font.weight: Font.Bold
            color: KitPalette.onSurface
        }
        Text {
            width: cell.width
            horizontalAlignment: Text.AlignHCenter
            maximumLineCount: 2
            wrapMode: Text.Wrap
            lineHeight: 1.4
            text: cell.blank ? "" : (qsTr(cell.cell.caption))
            font.pixelSize: 11
            font.weight: Font.Bold
            color: KitPalette.onSurface
        }
    }
}
