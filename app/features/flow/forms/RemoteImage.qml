import QtQuick
import Zivra.Forms

// A picture from a server path or a full address; nothing for an empty path.
// Raster pictures are cached by address; vector ones are drawn at the box's size.
Image {
    id: picture

    property string path

    source: RemoteImages.source(picture.path)
    visible: picture.path !== ""
    fillMode: Image.PreserveAspectFit
    asynchronous: true
    cache: !RemoteImages.isVector(picture.path)
    sourceSize: RemoteImages.isVector(picture.path) ? Qt.size(picture.width, picture.height) : undefined
}
