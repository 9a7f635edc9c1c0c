import QtQuick
import Zivra.Core
import Zivra.Ui
import Zivra.Forms
import Zivra.Home

// The status story's avatar: its picture in a circle inside a ring with one
// arc per slide, the unwatched ones green. A tap opens the story's popup.
Item {
    id: viewer

    required property HomeController controller
    property string icon

    objectName: "statusStory"
    width: 60
    height: 60

    StoryRing {
        anchors.fill: parent
        firstColour: "#4CAF50"
        secondColour: "#9E9E9E"
        segments: viewer.controller ? PainterRules.storyRingSegments(viewer.controller.storySlides,
                                                                     viewer.controller.storyUnwatched) : []
    }
    Rectangle {
        id: disc
        anchors.centerIn: parent
        width: 52
        height: 52
        radius: 26
        color: KitPalette.primaryContainer
        // Drawn clipped to the circle (no shader effect: it draws on every
        // renderer).
        Canvas {
            id: picture
            objectName: "statusStoryPicture"
            anchors.fill: parent
            readonly property string source: RemoteImages.source(viewer.icon)
            onSourceChanged: if (picture.source !== "") picture.loadImage(picture.source)
            onImageLoaded: picture.requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                if (picture.source === "" || !picture.isImageLoaded(picture.source))
                    return
                ctx.save()
                ctx.beginPath()
                ctx.arc(width / 2, height / 2, width / 2, 0, 2 * Math.PI, false)
                ctx.closePath()
                ctx.clip()
                ctx.drawImage(picture.source, 0, 0, width, height)
                ctx.restore()
            }
        }
    }
    TapHandler {
        onTapped: {
            const corner = viewer.mapToItem(null, 0, 0)
            viewer.controller.openStatusStory(Qt.rect(corner.x, corner.y, viewer.width, viewer.height),
                                              Qt.size(viewer.Window.width, viewer.Window.height))
        }
    }
}
