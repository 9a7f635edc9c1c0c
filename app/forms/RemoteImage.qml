pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Forms

// A picture from a server path or a full address; nothing for an empty path.
// Raster pictures are cached by address; vector ones are drawn at the box's size.
// While a picture loads, the placeholder shows; a raster picture also shows
// its progress view, or when none is given a ring with the loaded fraction
// (turning on its own while the fraction is not known). A loaded picture
// may be tinted (colorFilter) and, when raster, drawn in a rounded box.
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
    // A colour laid over the loaded picture (its transparent parts stay
    // transparent); transparent: none.
    property color colorFilter: "transparent"
    // The corner radius of a raster picture's box; vector pictures ignore it.
    property real borderRadius: 0
    // Vector pictures only: whether the drawing may leave the picture's box
    // (a cropping fit scales it past the box); clipped when false.
    property bool drawOutsideViewBox: false

    readonly property string sourceText: RemoteImages.source(picture.path)
    readonly property bool vector: RemoteImages.isVector(picture.path)
    readonly property bool loadingRaster: picture.status === Image.Loading && !picture.vector
    // A vector picture scaled past its box by a cropping fit, allowed out of it.
    readonly property bool spills: picture.vector && picture.drawOutsideViewBox
                                   && (picture.paintedWidth > picture.width || picture.paintedHeight > picture.height)
    readonly property bool finished: picture.status === Image.Ready
                                     && (picture.colorFilter.a > 0 || (!picture.vector && picture.borderRadius > 0) || picture.spills)

    source: picture.sourceText
    visible: picture.path !== ""
    fillMode: Image.PreserveAspectFit
    asynchronous: true
    cache: !picture.vector
    sourceSize: picture.vector ? Qt.size(picture.width, picture.height) : undefined
    onSourceTextChanged: picture.loadedFraction = undefined
    // The tint, the rounded box and a drawing out of the box are painted
    // (not shaded), so they show with every scene graph renderer: the layer
    // stands in for the plain picture (always kept in its box) once it has
    // loaded.
    layer.enabled: picture.finished
    layer.effect: Component {
        Item {
            // Set by the layer; the picture is drawn from its address instead.
            property var source

            Canvas {
                id: finish
                objectName: "pictureFinish"
                readonly property url address: picture.source
                readonly property real radius: picture.vector ? 0 : Math.max(0, Math.min(picture.borderRadius, width / 2, height / 2))
                readonly property color tint: picture.colorFilter
                readonly property real paintedWidth: picture.paintedWidth
                readonly property real paintedHeight: picture.paintedHeight
                // Centred on the box, as large as the drawing when it may leave it.
                x: picture.spills ? Math.min(0, (parent.width - paintedWidth) / 2) : 0
                y: picture.spills ? Math.min(0, (parent.height - paintedHeight) / 2) : 0
                width: picture.spills ? Math.max(parent.width, paintedWidth) : parent.width
                height: picture.spills ? Math.max(parent.height, paintedHeight) : parent.height

                Component.onCompleted: loadImage(finish.address)
                onAddressChanged: {
                    loadImage(finish.address)
                    requestPaint()
                }
                onImageLoaded: requestPaint()
                onRadiusChanged: requestPaint()
                onTintChanged: requestPaint()
                onPaintedWidthChanged: requestPaint()
                onPaintedHeightChanged: requestPaint()
                onWidthChanged: requestPaint()
                onHeightChanged: requestPaint()
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    if (!isImageLoaded(finish.address))
                        return
                    ctx.save()
                    ctx.beginPath()
                    ctx.roundedRect(0, 0, width, height, finish.radius, finish.radius)
                    ctx.clip()
                    ctx.drawImage(finish.address, (width - finish.paintedWidth) / 2, (height - finish.paintedHeight) / 2,
                                  finish.paintedWidth, finish.paintedHeight)
                    if (finish.tint.a > 0) {
                        ctx.globalCompositeOperation = "source-atop"
                        ctx.fillStyle = finish.tint
                        ctx.fillRect(0, 0, width, height)
                    }
                    ctx.restore()
                }
            }
        }
    }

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
