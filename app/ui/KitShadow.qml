pragma ComponentBehavior: Bound
import QtQuick

// The soft elevation shadow of cards, sheets and raised controls: widening
// layers behind the target, stronger in a dark colour scheme.
Item {
    id: shadow

    // A card's or sheet's shadow, or a raised control's at rest or pressed
    // (Material's elevations 2 and 8, matched by eye and by sampled pixels).
    enum Depth { Card, Control, Pressed }

    required property Item target
    property real radius: 20
    property bool dark: false
    // Sheets keep their bottom edge flush with the window.
    property bool flatBottom: false
    property int depth: KitShadow.Card
    // Each layer's spread around the target, its drop and its opacity.
    readonly property var layers: shadow.depth === KitShadow.Control
        ? [{ spread: 0, dy: 1, alpha: 0.07 }, { spread: 0, dy: 2, alpha: 0.05 }, { spread: 1, dy: 2, alpha: 0.036 },
           { spread: 2, dy: 2, alpha: 0.028 }, { spread: 3, dy: 2, alpha: 0.016 }, { spread: 4, dy: 2, alpha: 0.008 },
           { spread: 5, dy: 2, alpha: 0.008 }]
        : shadow.depth === KitShadow.Pressed
        ? [{ spread: 0, dy: 2, alpha: 0.18 }, { spread: 2, dy: 4, alpha: 0.10 }, { spread: 4, dy: 6, alpha: 0.05 }]
        : [{ spread: 1, dy: 1, alpha: 0.14 }, { spread: 3, dy: 2, alpha: 0.10 }, { spread: 6, dy: 3, alpha: 0.06 }]

    // Beside its target, or inside it (a control's background) and drawn
    // under it.
    readonly property bool inside: shadow.target === shadow.parent
    x: shadow.inside ? 0 : shadow.target.x
    y: shadow.inside ? 0 : shadow.target.y
    width: shadow.target.width
    height: shadow.target.height
    z: shadow.inside ? -1 : shadow.target.z - 1

    Repeater {
        model: shadow.layers
        delegate: Rectangle {
            id: layer
            required property var modelData
            x: -layer.modelData.spread
            y: -layer.modelData.spread + layer.modelData.dy
            width: shadow.width + 2 * layer.modelData.spread
            height: shadow.height + 2 * layer.modelData.spread - (shadow.flatBottom ? layer.modelData.spread + layer.modelData.dy : 0)
            radius: shadow.radius + layer.modelData.spread
            color: Qt.rgba(0, 0, 0, layer.modelData.alpha * (shadow.dark ? 2.5 : 1))
        }
    }
}
