pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Auth

// The fields of a server-defined form, one row per field, in a scroll view.
Flickable {
    id: view

    required property ServerFormModel form

    contentHeight: column.implicitHeight + 16
    clip: true
    ScrollBar.vertical: ScrollBar {}

    Column {
        id: column
        x: 16
        width: view.width - 32
        spacing: 12

        Repeater {
            model: view.form
            delegate: Column {
                id: row
                required property int index
                required property string kind
                required property string label
                required property string hint
                required property string keyboard
                required property string text
                required property var options
                required property int chosen
                required property string error
                required property bool enabled

                width: column.width
                visible: row.kind !== "hidden"
                spacing: 4

                Label {
                    visible: row.kind === "header"
                    width: parent.width
                    font.bold: true
                    font.pixelSize: 18
                    wrapMode: Text.Wrap
                    text: row.label
                }
                TextField {
                    objectName: "formField" + row.index
                    visible: row.kind === "input" || row.kind === "date"
                    width: parent.width
                    enabled: row.enabled
                    placeholderText: row.kind === "date" ? row.label + " (yyyy-MM-dd)" : row.label
                    text: row.text
                    inputMethodHints: row.keyboard === "number" ? Qt.ImhDigitsOnly
                                    : row.keyboard === "phone" ? Qt.ImhDialableCharactersOnly
                                    : row.keyboard === "emailAddress" ? Qt.ImhEmailCharactersOnly
                                    : row.kind === "date" ? Qt.ImhDate : Qt.ImhNone
                    onTextEdited: view.form.setText(row.index, text)
                }
                ComboBox {
                    objectName: "formChoice" + row.index
                    visible: row.kind === "select" || row.kind === "radio"
                    width: parent.width
                    enabled: row.enabled
                    model: row.options
                    currentIndex: row.chosen
                    displayText: currentIndex < 0 ? row.label : currentText
                    onActivated: index => view.form.choose(row.index, index)
                }
                Label {
                    visible: row.hint !== "" && row.kind !== "header"
                    width: parent.width
                    wrapMode: Text.Wrap
                    opacity: 0.7
                    text: row.hint
                }
                Label {
                    visible: row.error !== ""
                    width: parent.width
                    wrapMode: Text.Wrap
                    color: App.theme.error
                    text: row.error
                }
            }
        }
    }
}
