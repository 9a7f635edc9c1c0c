import QtQuick
import QtQuick.Layouts
import Zivra.Ui

// A bold label at the start and its value at the end, on the card colour.
Rectangle {
    id: row

    required property string label
    required property string value

    color: KitPalette.card
    implicitHeight: layout.implicitHeight + 16
    implicitWidth: layout.implicitWidth + 48

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        Text {
            Layout.fillWidth: true
            text: row.label
            horizontalAlignment: Text.AlignLeft // mirrored with the layout
            elide: Text.ElideRight
            font.family: KitPalette.fontFamily
            font.pixelSize: 14
            font.weight: Font.Bold
            color: KitPalette.onSurface
        }
        Text {
            text: row.value
            font.family: KitPalette.fontFamily
            font.pixelSize: 14
            font.weight: Font.Bold
            color: KitPalette.onSurface
        }
    }
}
