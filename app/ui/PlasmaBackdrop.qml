pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Zivra.Ui

// The animated backdrop of the upgrade offer: a diagonal gradient, mirrored
// beyond its ends, with seven slow translucent blobs drifting over it.
Item {
    id: backdrop

    // Lets tests and the power-saving setting stop the motion.
    property bool running: true
    readonly property var colours: DecorRules.plasmaColours(KitPalette.dark, KitPalette.primary, undefined,
                                                            KitPalette.secondary, undefined)

    clip: true

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            // The last stop sits at 1.3 of the diagonal: end the vector there.
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: backdrop.width * 1.3
                y2: backdrop.height * 1.3
                spread: ShapeGradient.ReflectSpread
                GradientStop { position: 0; color: backdrop.colours[0] }
                GradientStop { position: 0.3 / 1.3; color: backdrop.colours[1] }
                GradientStop { position: 1; color: backdrop.colours[2] }
            }
            startX: 0; startY: 0
            PathLine { x: backdrop.width; y: 0 }
            PathLine { x: backdrop.width; y: backdrop.height }
            PathLine { x: 0; y: backdrop.height }
            PathLine { x: 0; y: 0 }
        }
    }

    Repeater {
        model: 7
        delegate: Rectangle {
            id: blob
            required property int index
            readonly property real size: DecorRules.plasmaParticleSize(KitPalette.dark) * 24
            width: blob.size
            height: blob.size
            radius: blob.size / 2
            color: DecorRules.plasmaParticleColour(KitPalette.dark)
            // Each blob runs its own loop so they never line up.
            // From 0, by the animation.
            property real phase
            x: (backdrop.width - blob.size) * (0.5 + 0.45 * Math.sin(blob.phase + blob.index * 0.9))
            y: (backdrop.height - blob.size) * (0.5 + 0.45 * Math.cos(blob.phase * (1 + blob.index % 3 * 0.3) + blob.index))
            NumberAnimation on phase {
                from: 0
                to: 2 * Math.PI
                duration: 9000 + blob.index * 1300
                loops: Animation.Infinite
                running: backdrop.running && backdrop.visible
            }
        }
    }
}
