import QtQuick
import QtQuick.Controls.Material
import Zivra.Forms

// A picture from a server path or a full address; nothing for an empty path.
// Raster pictures are cached by address; vector ones are drawn at the box's size.
// While a picture loads, the placeholder shows (a ring for a raster picture
// when none is given).
Image {
    id: picture

    property string path
    property Component placeholder: null
    // The picture could not be had (no answer, not found, not a picture).
    readonly property bool failed: picture.status === Image.Error

    source: RemoteImages.source(picture.path)
    visible: picture.path !== ""
    fillMode: Image.PreserveAspectFit
    asynchronous: true
    cache: !RemoteImages.isVector(picture.path)
    sourceSize: RemoteImages.isVector(picture.path) ? Qt.size(picture.width, picture.height) : undefined

    Loader {
        anchors.fill: parent
        active: picture.status === Image.Loading && picture.placeholder !== null
        sourceComponent: picture.placeholder
    }
    BusyIndicator {
        objectName: "pictureLoading"
        anchors.centerIn: parent
        width: Math.min(40, picture.width)
        height: width
        visible: running
        running: picture.status === Image.Loading && picture.placeholder === null && !RemoteImages.isVector(picture.path)
    }
}
