import QtQuick
import Zivra.Ui

// A chart legend entry: a colour square and its label.
Row {
    id: legend

    required property color color
    required property string label
    property color labelColor: KitPalette.onSurface

    spacing: 4

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 13
        height: 13
        color: legend.color
        border.width: 2
        border.color: KitPalette.surface
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: legend.label
        font.family: KitPalette.fontFamily
        font.pixelSize: 10
        font.weight: Font.Bold
        color: legend.labelColor
    }
}
