pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Ui

// A plain drawn map (no online map service): a grid in the map type's
// colours with the markers and the device's position placed by the flat
// map projection, the layers and my-location buttons over it. Dragging
// pans it; the owner re-centres it by setting the centre.
Item {
    id: map

    property real latitude: 0
    property real longitude: 0
    property real zoom: 16
    // "normal", "satellite", "hybrid" or "terrain"
    property string mapType: "normal"
    // [{ latitude, longitude, title }]
    property var markers: []
    // { latitude, longitude } or null
    property var position: null
    property bool controls: true
    property real panX: 0
    property real panY: 0

    signal layers()
    signal myLocation()
    signal markerTapped(int index)

    function pointOf(lat, lng) {
        const p = DecorRules.mapScreenPoint(lat, lng, map.latitude, map.longitude, map.zoom, map.width, map.height)
        return Qt.point(p.x + map.panX, p.y + map.panY)
    }

    onLatitudeChanged: { map.panX = 0; map.panY = 0 }
    onLongitudeChanged: { map.panX = 0; map.panY = 0 }

    clip: true

    Rectangle {
        anchors.fill: parent
        color: ({ satellite: "#3E4A3D", hybrid: "#46523F", terrain: "#E4E0C8" })[map.mapType] ?? "#ECEFF1"
    }
    // Grid lines that move with the map.
    Repeater {
        model: Math.ceil(map.width / 64) + 2
        delegate: Rectangle {
            required property int index
            x: ((map.panX % 64) + 64) % 64 + (index - 1) * 64
            width: 1
            height: map.height
            color: map.mapType === "normal" || map.mapType === "terrain" ? "#CFD8DC" : "#5C6B5A"
        }
    }
    Repeater {
        model: Math.ceil(map.height / 64) + 2
        delegate: Rectangle {
            required property int index
            y: ((map.panY % 64) + 64) % 64 + (index - 1) * 64
            width: map.width
            height: 1
            color: map.mapType === "normal" || map.mapType === "terrain" ? "#CFD8DC" : "#5C6B5A"
        }
    }

    DragHandler {
        target: null
        property real startX: 0
        property real startY: 0
        onActiveChanged: if (active) { startX = map.panX; startY = map.panY }
        onTranslationChanged: {
            map.panX = startX + translation.x
            map.panY = startY + translation.y
        }
    }

    Repeater {
        model: map.markers
        delegate: Item {
            id: pin
            required property var modelData
            required property int index
            readonly property point at: map.pointOf(pin.modelData.latitude, pin.modelData.longitude)
            objectName: "marker"
            x: pin.at.x - 16
            y: pin.at.y - 32
            width: 32
            height: 32
            KitIcon { anchors.fill: parent; glyph: "\ue0c8"; size: 32; color: "#E53935" }
            TapHandler { onTapped: map.markerTapped(pin.index) }
        }
    }

    Rectangle {
        objectName: "devicePosition"
        visible: map.position !== null && map.position !== undefined
        readonly property point at: visible ? map.pointOf(map.position.latitude, map.position.longitude) : Qt.point(0, 0)
        x: at.x - 8
        y: at.y - 8
        width: 16
        height: 16
        radius: 8
        color: "#1E88E5"
        border.width: 3
        border.color: "white"
    }

    MapControls {
        visible: map.controls
        onLayers: map.layers()
        onMyLocation: map.myLocation()
    }
}
