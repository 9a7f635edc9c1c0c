import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui
import Zivra.Forms

// A title box across the form, in the description's colours or the theme's.
Rectangle {
    id: view

    required property HeaderElement element

    height: title.implicitHeight + 24
    radius: 10
    color: view.element.backgroundColor !== "" ? view.element.backgroundColor : KitPalette.surfaceContainerHigh

    Label {
        id: title
        objectName: "formHeader"
        anchors.fill: parent
        anchors.margins: 12
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        font.bold: true
        font.pixelSize: 16
        color: view.element.foregroundColor !== "" ? view.element.foregroundColor : KitPalette.onSurface
        text: view.element.title
    }
}
