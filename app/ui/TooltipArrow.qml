import QtQuick
import QtQuick.Shapes

// The small arrow of a tooltip, 15 by 10; its base reaches one pixel past the box.
Shape {
    id: arrow

    property bool pointsDown: false
    property color color: "white"

    width: 15
    height: 10

    ShapePath {
        strokeWidth: -1
        fillColor: arrow.color
        startX: arrow.pointsDown ? 0 : arrow.width / 2
        startY: arrow.pointsDown ? -1 : 0
        PathLine { x: arrow.pointsDown ? arrow.width : 0; y: arrow.pointsDown ? -1 : arrow.height + 1 }
        PathLine { x: arrow.pointsDown ? arrow.width / 2 : arrow.width; y: arrow.pointsDown ? arrow.height : arrow.height + 1 }
    }
}
