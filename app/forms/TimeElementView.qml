import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui
import Zivra.Forms

// A read-only time field; a tap opens the time dialog on its time.
FormFieldFrame {
    id: view

    required property TimeElement element

    label: view.element.label
    error: view.element.error

    RowLayout {
        width: parent.width
        height: 48
        Label {
            objectName: "formTime_" + view.element.itemId
            Layout.fillWidth: true
            Layout.leftMargin: 12
            horizontalAlignment: Text.AlignLeft
            text: view.element.text
        }
        KitIcon { glyph: "\ue8b5"; size: 24; Layout.rightMargin: 12 }
    }
    TapHandler {
        enabled: view.element.enabled
        onTapped: {
            Qt.inputMethod.hide()
            const start = view.element.pickerStart()
            picker.openOn(start.hour, start.minute)
        }
    }
    TimePickerDialog {
        id: picker
        objectName: "timePicker"
        onPicked: (hour, minute) => view.element.pick(hour, minute)
    }
}
