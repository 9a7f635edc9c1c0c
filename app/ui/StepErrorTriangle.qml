import QtQuick
import QtQuick.Shapes

// The error mark of a step: an upward triangle 24 wide and 20.7846 high.
Shape {
    id: triangle

    property color color: "red"

    width: 24
    height: 20.7846

    ShapePath {
        strokeWidth: -1
        fillColor: triangle.color
        startX: 0; startY: triangle.height
        PathLine { x: triangle.width; y: triangle.height }
        PathLine { x: triangle.width / 2; y: 0 }
        PathLine { x: 0; y: triangle.height }
    }
}
