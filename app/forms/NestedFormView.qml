import QtQuick
import Zivra.Forms

// The nested form of a chosen option (loaded by URL: the elements view
// holds choice views that hold this view again).
Loader {
    id: nested

    property DynamicFormBuilder builder
    property bool shown: false

    active: nested.shown && nested.builder !== null
    visible: active
    Component.onCompleted: setSource("qrc:/Zivra/Forms/FormElementsView.qml", { "builder": Qt.binding(() => nested.builder) })
}
