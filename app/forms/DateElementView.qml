import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui
import Zivra.Forms

// A read-only date field; a tap opens the calendar on its date.
FormFieldFrame {
    id: view

    required property DateElement element

    label: view.element.label
    error: view.element.error

    RowLayout {
        width: parent.width
        height: 48
        Label {
            objectName: "formDate_" + view.element.itemId
            Layout.fillWidth: true
            Layout.leftMargin: 12
            horizontalAlignment: Text.AlignLeft
            text: view.element.text
        }
        KitIcon { glyph: "\ue935"; size: 24; Layout.rightMargin: 12 }
    }
    TapHandler {
        enabled: view.element.enabled
        onTapped: {
            // Qt 6.4 declares Qt.inputMethod as a plain QObject.
            Qt.inputMethod.hide() // qmllint disable
            picker.openOn(view.element.pickerStart(), view.element.firstDate, view.element.lastDate)
        }
    }
    DatePickerDialog {
        id: picker
        objectName: "datePicker"
        onPicked: date => view.element.pick(date)
    }
}
