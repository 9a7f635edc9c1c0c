pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui

// A plain drawn map (no online map service): a grid in the map type's
// colours (none for the type "none") with the markers and the device's
// position placed by the flat map projection, the layers and my-location
// buttons and the zoom buttons over it. Dragging pans it, the wheel and
// the buttons zoom it; the owner moves the camera by setting the centre
// and zoom, and the map glides there. A tapped marker opens its bubble.
Item {
    id: map

    property real latitude: 0
    property real longitude: 0
    property real zoom: 16
    // "none", "normal", "satellite", "hybrid" or "terrain"
    property string mapType: "normal"
    // A list model with the roles hasMarker, latitude, longitude, title and
    // snippet; rows without hasMarker draw nothing.
    property var markers: null
    // The markers' picture (a URL); the plain pin when empty.
    property string markerPicture
    // { latitude, longitude } or null
    property var position: null
    property bool controls: true
    property real panX: 0
    property real panY: 0
    // The bubble's marker, -1 for none, with what it shows.
    property int openMarker: -1
    property string openTitle
    property string openSnippet
    property real openLatitude: 0
    property real openLongitude: 0

    // What is drawn: the camera on its way to the owner's centre and zoom.
    property real shownLatitude: map.latitude
    property real shownLongitude: map.longitude
    property real shownZoom: map.zoom
    Behavior on shownLatitude { NumberAnimation { duration: 600; easing.type: Easing.InOutQuad } }
    Behavior on shownLongitude { NumberAnimation { duration: 600; easing.type: Easing.InOutQuad } }
    Behavior on shownZoom { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }

    signal layers()
    signal myLocation()
    signal markerTapped(int index)

    function pointOf(lat, lng) {
        const p = DecorRules.mapScreenPoint(lat, lng, map.shownLatitude, map.shownLongitude, map.shownZoom, map.width, map.height)
        return Qt.point(p.x + map.panX, p.y + map.panY)
    }
    function zoomBy(steps) {
        map.shownZoom = DecorRules.mapZoomAfter(map.shownZoom, steps)
    }

    onLatitudeChanged: { map.panX = 0; map.panY = 0; map.shownLatitude = map.latitude }
    onLongitudeChanged: { map.panX = 0; map.panY = 0; map.shownLongitude = map.longitude }
    onZoomChanged: map.shownZoom = map.zoom
    onMarkersChanged: map.openMarker = -1

    clip: true

    Rectangle {
        anchors.fill: parent
        color: ({ none: "#F5F5F5", satellite: "#3E4A3D", hybrid: "#46523F", terrain: "#E4E0C8" })[map.mapType] ?? "#ECEFF1"
    }
    // Grid lines that move with the map; the type "none" has no base map.
    Item {
        objectName: "mapGrid"
        anchors.fill: parent
        visible: map.mapType !== "none"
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
    WheelHandler {
        objectName: "mapWheel"
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        onWheel: event => map.zoomBy(event.angleDelta.y / 240)
    }
    Repeater {
        model: map.markers
        delegate: Item {
            id: pin
            required property int index
            required property bool hasMarker
            required property real latitude
            required property real longitude
            required property string title
            required property string snippet
            readonly property point at: map.pointOf(pin.latitude, pin.longitude)
            objectName: "marker_" + pin.index
            visible: pin.hasMarker
            // Anchored at its bottom centre.
            x: pin.at.x - 16
            y: pin.at.y - 32
            width: 32
            height: 32
            Image {
                anchors.fill: parent
                visible: map.markerPicture !== ""
                source: map.markerPicture
                sourceSize.width: 32 * Screen.devicePixelRatio
                sourceSize.height: 32 * Screen.devicePixelRatio
                fillMode: Image.PreserveAspectFit
            }
            KitIcon {
                anchors.fill: parent
                visible: map.markerPicture === ""
                glyph: "\ue0c8"
                size: 32
                color: "#E53935"
            }
            TapHandler {
                onTapped: {
                    // A second tap on the open marker closes its bubble.
                    if (map.openMarker === pin.index) {
                        map.openMarker = -1
                        return
                    }
                    map.openTitle = pin.title
                    map.openSnippet = pin.snippet
                    map.openLatitude = pin.latitude
                    map.openLongitude = pin.longitude
                    map.openMarker = pin.index
                    map.markerTapped(pin.index)
                }
            }
        }
    }

    // The tapped marker's title and snippet above it.
    Rectangle {
        id: bubble
        readonly property point at: map.pointOf(map.openLatitude, map.openLongitude)
        objectName: "markerBubble"
        visible: map.openMarker >= 0
        width: Math.min(240, Math.max(bubbleTitle.implicitWidth, bubbleSnippet.implicitWidth) + 16)
        height: bubbleColumn.implicitHeight + 12
        x: bubble.at.x - width / 2
        y: bubble.at.y - 32 - height - 4
        radius: 6
        color: "white"
        border.color: "#BDBDBD"
        TapHandler { onTapped: map.openMarker = -1 }
        Column {
            id: bubbleColumn
            anchors.centerIn: parent
            width: parent.width - 12
            Text {
                id: bubbleTitle
                objectName: "markerBubbleTitle"
                width: parent.width
                elide: Text.ElideRight
                font.bold: true
                font.family: KitPalette.fontFamily
                text: map.openTitle
            }
            Text {
                id: bubbleSnippet
                width: parent.width
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                font.pixelSize: 11
                font.family: KitPalette.fontFamily
                text: map.openSnippet
            }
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

    // Zoom in and out, at the bottom end corner.
    Column {
        visible: map.controls
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        spacing: 4
        Repeater {
            model: [{ tag: "zoomIn", glyph: "\ue145", steps: 1 }, { tag: "zoomOut", glyph: "\ue15b", steps: -1 }]
            delegate: RoundButton {
                id: zoomButton
                required property var modelData
                objectName: zoomButton.modelData.tag
                width: 36
                height: 36
                background: Rectangle {
                    radius: 18
                    color: zoomButton.down ? Qt.darker(KitPalette.surface, 1.1) : KitPalette.surface
                    border.width: 1
                    border.color: KitPalette.divider
                }
                Accessible.name: qsTr(zoomButton.modelData.tag)
                contentItem: KitIcon { glyph: zoomButton.modelData.glyph; size: 22 }
                onClicked: map.zoomBy(zoomButton.modelData.steps)
            }
        }
    }
}
