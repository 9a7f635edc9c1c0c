import QtQuick
import Zivra.Ui

// A title and, 2 pixels below, an optional subtitle; style changes animate.
Column {
    id: texts

    required property string title
    property string subtitle
    property color titleColor: KitPalette.onSurface
    property color subtitleColor: KitPalette.withAlpha(KitPalette.onSurface, 0.7)
    property int titleSize: 14
    property int subtitleSize: 12

    spacing: texts.subtitle !== "" ? 2 : 0

    Text {
        width: texts.width
        text: texts.title
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
        font.family: KitPalette.fontFamily
        font.pixelSize: texts.titleSize
        color: texts.titleColor
        Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.4, 0, 0.2, 1, 1, 1] } }
    }
    Text {
        width: texts.width
        visible: texts.subtitle !== ""
        text: texts.subtitle
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
        font.family: KitPalette.fontFamily
        font.pixelSize: texts.subtitleSize
        color: texts.subtitleColor
        Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.4, 0, 0.2, 1, 1, 1] } }
    }
}
