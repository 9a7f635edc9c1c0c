import QtQuick
import Zivra.Core

// Shown until the session initialiser has finished. Plain Qt Quick: it is
// the window's first frame, drawn before the controls' style loads. Its
// colours come through App, since Zivra.Ui is not imported before that frame.
Rectangle {
    id: screen

    color: App.palette.background

    Column {
        anchors.centerIn: parent
        width: parent.width
        spacing: 0

        Item {
            width: parent.width
            height: 150

            Image {
                anchors.centerIn: parent
                width: 150
                height: 150
                sourceSize.width: 150
                sourceSize.height: 150
                source: App.tintedAssetUrl("assets/images/icons/logo.svg", App.palette.primary)
            }
        }

        Rectangle {
            x: 32
            width: parent.width - 64
            height: 1
            color: "#9e9e9e"
        }

        Item {
            width: parent.width
            height: 70

            Row {
                anchors.centerIn: parent
                spacing: 8

                // The caption comes with the frame after the first: laying
                // out text waits for the font list (read on a worker thread
                // from the start), which the pictures and the line do not.
                Loader {
                    anchors.verticalCenter: parent.verticalCenter
                    active: App.startupDrawn
                    sourceComponent: Text {
                        objectName: "startupCaption"
                        text: qsTr("Provided by")
                        color: App.palette.onBackground
                        // The style's body text, as its labels draw it.
                        font.family: App.palette.fontFamily
                        font.pixelSize: 14
                    }
                }
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    height: 40
                    fillMode: Image.PreserveAspectFit
                    sourceSize.height: 40
                    source: App.drawnAssetUrl("assets/images/logo.svg")
                }
            }
        }
    }
}
