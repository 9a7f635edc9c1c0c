pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Ui

// A caption over a value with its unit.
Column {
    id: label

    required property string caption
    required property string value
    property string unit
    property color captionColor: KitPalette.onSurfaceVariant
    property color valueColor: KitPalette.onSurface
    property int alignment: Text.AlignHCenter

    topPadding: 16
    bottomPadding: 16
    spacing: 3

    Text {
        width: label.width
        horizontalAlignment: label.alignment
        text: label.caption
        font.family: KitPalette.fontFamily
        font.pixelSize: 10
        font.weight: Font.Medium
        color: label.captionColor
    }
    Row {
        spacing: 4
        x: label.alignment === Text.AlignHCenter ? (label.width - width) / 2
           : (label.alignment === Text.AlignRight) !== label.LayoutMirroring.enabled ? label.width - width : 0
        Text {
            id: valueText
            objectName: label.objectName === "" ? "" : label.objectName + "Value"
            text: label.value
            font.family: KitPalette.fontFamily
            font.pixelSize: 16
            font.weight: Font.Medium
            color: label.valueColor
        }
        Text {
            anchors.baseline: valueText.baseline
            text: label.unit
            font.family: KitPalette.fontFamily
            font.pixelSize: 10
            font.weight: Font.Medium
            color: label.valueColor
        }
    }
}
