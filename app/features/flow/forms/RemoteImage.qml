import QtQuick
import QtQuick.Controls.Material
import Zivra.Forms

// A picture from a server path or a full address; nothing for an empty path.
// Raster pictures are cached by address; vector ones are drawn at the box's size.
// While a picture loads, the placeholder shows; a raster picture also shows
// its progress view, or when none is given a ring with the loaded fraction
// (turning on its own while the fraction is not known).
Image {
    id: picture

    property string path
    property Component placeholder: null
    // Made with the properties "address" and "fraction" (undefined while
    // not known) while a raster picture loads; the ring when null.
    property Component progressView: null
    // The picture could not be had (no answer, not found, not a picture).
    readonly property bool failed: picture.status === Image.Error
    // The share of the raster picture's bytes that has come, or undefined.
    property var loadedFraction: undefined

    readonly property string sourceText: RemoteImages.source(picture.path)
    readonly property bool vector: RemoteImages.isVector(picture.path)
    readonly property bool loadingRaster: picture.status === Image.Loading && !picture.vector

    source: picture.sourceText
    visible: picture.path !== ""
    fillMode: Image.PreserveAspectFit
    asynchronous: true
    cache: !picture.vector
    sourceSize: picture.vector ? Qt.size(picture.width, picture.height) : undefined
    onSourceTextChanged: picture.loadedFraction = undefined

    Connections {
        target: RemoteImages
        function onLoadProgress(source, fraction) {
            if (source === picture.sourceText)
                picture.loadedFraction = fraction
        }
    }

    Loader {
        anchors.fill: parent
        active: picture.status === Image.Loading && picture.placeholder !== null
        sourceComponent: picture.placeholder
    }
    Loader {
        anchors.fill: parent
        active: picture.loadingRaster && picture.progressView !== null
        sourceComponent: picture.progressView
        onLoaded: {
            item.address = Qt.binding(() => picture.path)
            item.fraction = Qt.binding(() => picture.loadedFraction)
        }
    }
    Item {
        id: ring
        objectName: "pictureLoading"
        // The fraction the ring shows; undefined: it turns on its own.
        readonly property var value: picture.loadedFraction
        anchors.centerIn: parent
        width: Math.min(40, picture.width)
        height: width
        visible: picture.loadingRaster && picture.placeholder === null && picture.progressView === null

        BusyIndicator {
            anchors.fill: parent
            visible: ring.value === undefined
            running: ring.visible && visible
        }
        Canvas {
            id: arc
            objectName: "pictureLoadingArc"
            anchors.fill: parent
            visible: ring.value !== undefined
            readonly property real fraction: ring.value === undefined ? 0 : Math.max(0, Math.min(1, ring.value))
            readonly property color colour: Material.accent
            onFractionChanged: requestPaint()
            onVisibleChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                const stroke = 4
                const r = Math.min(width, height) / 2 - stroke / 2
                ctx.lineWidth = stroke
                ctx.strokeStyle = arc.colour
                ctx.globalAlpha = 0.2
                ctx.beginPath()
                ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI, false)
                ctx.stroke()
                ctx.globalAlpha = 1
                ctx.beginPath()
                // From the top, clockwise.
                ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * arc.fraction, false)
                ctx.stroke()
            }
        }
    }
}
