import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui

// The app's time dialog: hours (0-23) and minutes on two wheels.
Dialog {
    id: picker

    signal picked(int hour, int minute)

    property int startHour: 0
    property int startMinute: 0

    function openOn(hour, minute) {
        picker.startHour = hour
        picker.startMinute = minute
        hours.currentIndex = hour
        minutes.currentIndex = minute
        picker.open()
    }
    // Wheels set while hidden keep their old position on screen: line them
    // up with the start once they show.
    onAboutToShow: {
        hours.positionViewAtIndex(picker.startHour, Tumbler.Center)
        minutes.positionViewAtIndex(picker.startMinute, Tumbler.Center)
    }
    onOpened: {
        hours.positionViewAtIndex(picker.startHour, Tumbler.Center)
        minutes.positionViewAtIndex(picker.startMinute, Tumbler.Center)
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    onAccepted: picker.picked(hours.currentIndex, minutes.currentIndex)

    footer: DialogButtonBox {
        Button {
            objectName: picker.objectName + "Cancel"
            flat: true
            text: KitText.revision, KitText.tr("Cancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        Button {
            objectName: picker.objectName + "Ok"
            flat: true
            text: KitText.revision, KitText.tr("OK")
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }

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
