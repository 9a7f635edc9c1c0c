pragma ComponentBehavior: Bound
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
    // Whether the customer turned a wheel since the dialog began to show.
    property bool hoursTurned: false
    property bool minutesTurned: false

    // Wheels set while hidden keep their old position on screen: line them
    // up with the start once they show, and again when the dialog has opened,
    // unless the customer already turned one while it was opening (lining it
    // up then threw that first drag away).
    onAboutToShow: {
        hours.positionViewAtIndex(picker.startHour, Tumbler.Center)
        minutes.positionViewAtIndex(picker.startMinute, Tumbler.Center)
        picker.hoursTurned = false
        picker.minutesTurned = false
    }
    onOpened: {
        if (!picker.hoursTurned)
            hours.positionViewAtIndex(picker.startHour, Tumbler.Center)
        if (!picker.minutesTurned)
            minutes.positionViewAtIndex(picker.startMinute, Tumbler.Center)
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    onAccepted: picker.picked(hours.currentIndex, minutes.currentIndex)

    footer: DialogButtonBox {
        KitButton {
            objectName: picker.objectName + "Cancel"
            flat: true
            text: qsTr("Cancel")
            DialogButtonBox.buttonRole: DialogRole.Reject
        }
        KitButton {
            objectName: picker.objectName + "Ok"
            flat: true
            text: qsTr("OK")
            DialogButtonBox.buttonRole: DialogRole.Accept
        }
    }

    // Content, not the content item: a deferred item could not carry ids.
    RowLayout {
        LayoutMirroring.enabled: false
        Tumbler {
            id: hours
            objectName: "hourWheel"
            model: 24
            onMovingChanged: if (hours.moving) picker.hoursTurned = true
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
            onMovingChanged: if (minutes.moving) picker.minutesTurned = true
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
