import QtQuick

// Shakes its content sideways once when the trigger turns on, and once more
// when it turns off; still for the first 100 ms.
Item {
    id: shake

    property bool trigger: false
    default property alias content: holder.data

    property bool armed: false
    property real displacement: 0
    readonly property real target: shake.armed && shake.trigger ? 1 : 0

    onTargetChanged: animation.restart()

    Timer {
        interval: 100
        running: true
        onTriggered: shake.armed = true
    }
    NumberAnimation {
        id: animation
        target: shake
        property: "displacement"
        to: shake.target
        duration: 1000
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
    }

    // An elastic-out curve of period 0.19 turned into a sideways swing.
    function elastic(v) {
        if (v <= 0 || v >= 1)
            return v
        const p = 0.19
        return Math.pow(2, -10 * v) * Math.sin((v - p / 4) * (2 * Math.PI) / p) + 1
    }

    Item {
        id: holder
        anchors.fill: parent
        x: {
            const e = shake.elastic(shake.displacement)
            return 20 * 0.3 * (0.5 - Math.abs(0.5 - e))
        }
    }
}
