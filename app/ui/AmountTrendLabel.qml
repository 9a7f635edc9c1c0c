import QtQuick
import Zivra.Ui

// A label and an amount with an arrow that shows whether it went up.
Row {
    id: trend

    required property color color
    required property string label
    required property real amount
    required property string amountText   // the amount with its currency
    property color labelColor: KitPalette.onSurface

    spacing: 4

    KitIcon {
        anchors.verticalCenter: parent.verticalCenter
        glyph: "\ue2ea"
        size: 13
        color: trend.color
        rotation: trend.amount > 0 ? 90 : 270
    }
    Column {
        spacing: 4
        Text {
            text: trend.label
            font.family: KitPalette.fontFamily
            font.pixelSize: 10
            font.weight: Font.Bold
            color: trend.labelColor
        }
        Text {
            text: trend.amountText
            font.family: KitPalette.fontFamily
            font.pixelSize: 10
            font.weight: Font.Bold
            color: trend.color
        }
    }
}
