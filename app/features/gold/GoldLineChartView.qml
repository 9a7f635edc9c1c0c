pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Zivra.Ui
import Zivra.Gold

// A line chart of a gold chart model, drawn with shapes: dashed grid, the
// series (and the buy/sell band), axis labels, the score chart's zero and
// reference lines and dots, and the tooltip of the touched point. It opens
// on the model's opening range and moves to the settled one over two
// seconds; new data moves the same way. Set in by 8 at the top and 14 at
// the trailing side (the left in right-to-left text).
Item {
    id: view

    required property GoldChartModel chart
    // One colour a series.
    property var colors: ["#B8860B"]
    // The buy/sell band's fill, drawn between the first two series.
    property bool band: false
    property color gridColor: Qt.rgba(0.72, 0.53, 0.04, 0.2)
    property real lineWidth: 4
    // Reserved for the left and the bottom labels.
    property real leftReserve: 60
    property real bottomReserve: 32
    property int labelSize: 10

    property bool settled: false
    // Mirrored with the layout (right-to-left text).
    readonly property bool rtl: view.LayoutMirroring.enabled
    readonly property real shownMinX: view.settled ? view.chart.minX : view.chart.introMinX
    readonly property real shownMaxX: view.settled ? view.chart.maxX : view.chart.introMaxX
    readonly property real shownMinY: view.settled ? view.chart.minY : view.chart.introMinY
    readonly property real shownMaxY: view.settled ? view.chart.maxY : view.chart.introMaxY
    property real minX: shownMinX
    property real maxX: shownMaxX
    property real minY: shownMinY
    property real maxY: shownMaxY
    property int touched: -1

    Behavior on minX { NumberAnimation { duration: 2000; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.18, 1.0, 0.04, 1.0, 1, 1] } }
    Behavior on maxX { NumberAnimation { duration: 2000; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.18, 1.0, 0.04, 1.0, 1, 1] } }
    Behavior on minY { NumberAnimation { duration: 2000; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.18, 1.0, 0.04, 1.0, 1, 1] } }
    Behavior on maxY { NumberAnimation { duration: 2000; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.18, 1.0, 0.04, 1.0, 1, 1] } }

    // Settles right after the first frame.
    Timer {
        running: true
        interval: 16
        onTriggered: view.settled = true
    }

    Item {
        id: plot
        objectName: "goldChartPlot"
        x: view.leftReserve + (view.rtl ? 14 : 0)
        y: 8
        width: Math.max(1, view.width - view.leftReserve - 14)
        height: Math.max(1, view.height - 8 - view.bottomReserve)
        clip: true
        // Drawn in a layer of its own size: a renderer that draws shapes
        // past their item's clip (the software one) cuts them there too.
        layer.enabled: true

        Repeater {
            model: view.chart.gridY
            delegate: Shape {
                id: row
                required property real modelData
                anchors.fill: parent
                ShapePath {
                    strokeColor: view.gridColor
                    strokeWidth: 2
                    strokeStyle: ShapePath.DashLine
                    dashPattern: [1, 4]
                    fillColor: "transparent"
                    startX: 0
                    startY: view.chart.screenY(row.modelData, plot.height, view.minY, view.maxY)
                    PathLine { x: plot.width; y: view.chart.screenY(row.modelData, plot.height, view.minY, view.maxY) }
                }
            }
        }
        Repeater {
            model: view.chart.gridX
            delegate: Shape {
                id: column
                required property real modelData
                anchors.fill: parent
                ShapePath {
                    strokeColor: view.gridColor
                    strokeWidth: 2
                    strokeStyle: ShapePath.DashLine
                    dashPattern: [1, 4]
                    fillColor: "transparent"
                    startX: view.chart.screenX(column.modelData, plot.width, view.minX, view.maxX)
                    startY: 0
                    PathLine { x: view.chart.screenX(column.modelData, plot.width, view.minX, view.maxX); y: plot.height }
                }
            }
        }

        // The buy/sell band.
        Shape {
            visible: view.band && view.chart.seriesCount > 1
            anchors.fill: parent
            ShapePath {
                strokeColor: "transparent"
                fillColor: Qt.rgba(0.72, 0.53, 0.04, 0.2)
                PathPolyline { path: view.chart.bandPoints(plot.width, plot.height, view.minX, view.maxX, view.minY, view.maxY) }
            }
        }

        // The score chart's area down to zero, and its zero and price lines.
        Shape {
            visible: view.chart.isScore && !view.chart.empty
            anchors.fill: parent
            ShapePath {
                strokeColor: "transparent"
                fillGradient: LinearGradient {
                    x1: 0; y1: 0; x2: 0; y2: plot.height
                    GradientStop { position: 0; color: Qt.rgba(0.85, 0.65, 0.13, 100 / 255) }
                    GradientStop { position: 1; color: Qt.rgba(0.85, 0.65, 0.13, 1 / 255) }
                }
                PathPolyline { path: view.chart.areaPoints(0, plot.width, plot.height, view.minX, view.maxX, view.minY, view.maxY) }
            }
            ShapePath {
                strokeColor: Qt.rgba(0.72, 0.53, 0.04, 0.4)
                strokeWidth: 2
                fillColor: "transparent"
                startX: 0
                startY: view.chart.screenY(0, plot.height, view.minY, view.maxY)
                PathLine { x: plot.width; y: view.chart.screenY(0, plot.height, view.minY, view.maxY) }
            }
            ShapePath {
                strokeColor: Qt.rgba(0.72, 0.53, 0.04, 0.7)
                strokeWidth: 2
                strokeStyle: ShapePath.DashLine
                dashPattern: [1, 1]
                fillColor: "transparent"
                startX: 0
                startY: view.chart.screenY(view.chart.reference, plot.height, view.minY, view.maxY)
                PathLine { x: plot.width; y: view.chart.screenY(view.chart.reference, plot.height, view.minY, view.maxY) }
            }
        }
        Text {
            objectName: "goldChartReference"
            visible: view.chart.isScore && !view.chart.empty
            x: 4
            y: view.chart.screenY(view.chart.reference, plot.height, view.minY, view.maxY) - height - 2
            text: view.chart.referenceText
            font.family: KitPalette.fontFamily
            font.pixelSize: 11
            font.bold: true
            color: "#B8860B"
        }

        Repeater {
            model: view.chart.seriesCount
            delegate: Shape {
                id: line
                required property int index
                anchors.fill: parent
                ShapePath {
                    strokeColor: Qt.lighter(view.colors[line.index % view.colors.length], 1.3)
                    strokeWidth: view.lineWidth
                    fillColor: "transparent"
                    joinStyle: ShapePath.RoundJoin
                    capStyle: ShapePath.RoundCap
                    PathPolyline { path: view.chart.screenPoints(line.index, plot.width, plot.height, view.minX, view.maxX, view.minY, view.maxY) }
                }
            }
        }

        // The score dots: a square for a sale, round otherwise; green at or
        // above today's price, red below.
        Repeater {
            model: view.chart.dots
            delegate: Rectangle {
                id: dot
                required property var modelData
                width: dot.modelData.square ? 9 : 12
                height: width
                radius: dot.modelData.square ? 0 : width / 2
                x: view.chart.screenX(dot.modelData.x, plot.width, view.minX, view.maxX) - width / 2
                y: view.chart.screenY(dot.modelData.y, plot.height, view.minY, view.maxY) - height / 2
                color: "white"
                border.width: 3
                border.color: dot.modelData.above ? "#4CAF50" : "#F44336"
            }
        }

        // The touched point: a dashed line and a dot on each series.
        Shape {
            visible: view.touched >= 0
            anchors.fill: parent
            ShapePath {
                strokeColor: Qt.rgba(0.72, 0.53, 0.04, 0.9)
                strokeWidth: 2
                strokeStyle: ShapePath.DashLine
                dashPattern: [1, 1]
                fillColor: "transparent"
                startX: view.chart.screenX(view.touched, plot.width, view.minX, view.maxX)
                startY: 0
                PathLine { x: view.chart.screenX(view.touched, plot.width, view.minX, view.maxX); y: plot.height }
            }
        }
        Repeater {
            model: view.touched >= 0 && tip.text !== "" ? view.chart.seriesCount : 0
            delegate: Rectangle {
                id: mark
                required property int index
                width: 6
                height: 6
                radius: 3
                color: view.colors[mark.index % view.colors.length]
                x: view.chart.screenX(view.touched, plot.width, view.minX, view.maxX) - 3
                y: view.chart.screenY(view.chart.valueAt(mark.index, view.touched), plot.height, view.minY, view.maxY) - 3
            }
        }

        MouseArea {
            objectName: "goldChartTouch"
            anchors.fill: parent
            hoverEnabled: true
            function touch(px) {
                view.touched = view.chart.nearestIndex(px, plot.width, view.minX, view.maxX)
            }
            onPressed: mouse => touch(mouse.x)
            onPositionChanged: mouse => touch(mouse.x)
            onExited: view.touched = -1
        }

        Rectangle {
            id: tipBox
            objectName: "goldChartTooltip"
            visible: view.touched >= 0 && tip.text !== ""
            width: Math.min(120, tipColumn.implicitWidth + 16)
            height: tipColumn.implicitHeight + 8
            radius: 8
            color: Qt.rgba(1, 0.84, 0, 0.4)
            x: Math.max(0, Math.min(plot.width - width,
                                    view.chart.screenX(view.touched, plot.width, view.minX, view.maxX) - width / 2))
            y: 4
            Column {
                id: tipColumn
                x: 8
                y: 4
                width: 104
                Repeater {
                    model: view.touched >= 0 ? view.chart.seriesCount : 0
                    delegate: Text {
                        required property int index
                        width: tipColumn.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: view.chart.tooltip(index, view.touched)
                        font.family: "Inter"
                        font.pixelSize: 12
                        font.bold: true
                        // Dark ink on the light gold box: white on it could not be read.
                        color: view.chart.isScore ? Qt.rgba(0, 0, 0, 0.87) : view.colors[index % view.colors.length]
                    }
                }
            }
            // The first series' text decides whether a tooltip is shown.
            Text { id: tip; visible: false; text: view.touched >= 0 ? view.chart.tooltip(0, view.touched) : "" }
        }
    }

    Repeater {
        model: view.leftReserve > 0 ? view.chart.leftLabels : []
        delegate: Text {
            id: left
            required property var modelData
            x: view.rtl ? 14 : 0
            width: view.leftReserve - 4
            horizontalAlignment: Text.AlignRight
            y: plot.y + view.chart.screenY(left.modelData.at, plot.height, view.minY, view.maxY) - height / 2
            visible: y >= -2 && y <= plot.y + plot.height
            text: left.modelData.text
            font.family: KitPalette.fontFamily
            font.pixelSize: 9
            font.bold: true
            color: KitPalette.onSurface
        }
    }
    Repeater {
        model: view.chart.bottomLabels
        delegate: Text {
            id: bottom
            required property var modelData
            required property int index
            objectName: "goldChartLabel_" + bottom.index
            y: plot.y + plot.height + (view.chart.isScore ? 8 : 10)
            // Centred under its point, but kept inside the view: the
            // labels of the first and the last point would reach past it.
            x: Math.max(0, Math.min(view.width - width,
                                    plot.x + view.chart.screenX(bottom.modelData.at, plot.width, view.minX, view.maxX) - width / 2))
            text: bottom.modelData.text
            font.family: KitPalette.fontFamily
            font.pixelSize: view.labelSize
            font.bold: true
            color: KitPalette.onSurface
        }
    }
}
