pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui
import Zivra.Forms

// A server-described form in a scroll view (16 at the sides and bottom).
// The form is built from `definition` once; a refused description shows
// the error state instead.
Flickable {
    id: view

    required property DynamicForm form
    property var definition

    contentHeight: column.implicitHeight + 16
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    onDefinitionChanged: if (view.form && view.definition !== undefined) view.form.build(view.definition)
    Component.onCompleted: if (view.form && view.definition !== undefined) view.form.build(view.definition)

    Column {
        id: column
        x: 16
        width: view.width - 32

        Label {
            objectName: "formRefused"
            visible: view.form !== null && view.form.refused
            width: parent.width
            topPadding: 24
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: KitPalette.error
            text: qsTr("This form cannot be shown right now.")
        }
        FormElementsView {
            width: parent.width
            builder: view.form ? view.form.builder : null
        }
    }
}
