import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui

// The app's time dialog: hours (0-23) and minutes on two wheels.
Dialog {
    id: picker

    signal picked(int hour, int minute)

    function openOn(hour, minute) {
        hours.currentIndex = hour
        minutes.currentIndex = minute
        picker.open()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    standardButtons: Dialog.Ok | Dialog.Cancel
    onAccepted: picker.picked(hours.currentIndex, minutes.currentIndex)

    contentItem: RowLayout {
        LayoutMirroring.enabled: false
        Tumbler {
            id: hours
            objectName: "hourWheel"
            model: 24
            delegate: Label {
                required property int index
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: 20
                text: String(index).padStart(2, "0")
            }
        }
        Label { text: ":"; font.pixelSize: 20 }
        Tumbler {
            id: minutes
            objectName: "minuteWheel"
            model: 60
            delegate: Label {
                required property int index
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: 20
                text: String(index).padStart(2, "0")
            }
        }
    }
}
