import QtQuick
import Zivra.Core
import Zivra.Ui

// A service's icon: a hexadecimal code point drawn from the icon font (never
// mirrored), or an image whose address carries the current banking unit.
Item {
    id: icon

    property string iconText
    property color glyphColor: KitPalette.onSurface
    property color filterColor: "transparent"
    property real glyphSize: 24
    property real imageSize: 24
    property int fit: Image.PreserveAspectFit

    readonly property int kind: App.iconKind(iconText)

    implicitWidth: kind === 1 ? glyphSize : imageSize
    implicitHeight: implicitWidth

    Text {
        anchors.centerIn: parent
        visible: icon.kind === 1
        text: App.iconGlyph(icon.iconText)
        font.family: "MaterialIcons"
        font.pixelSize: icon.glyphSize
        fontSizeMode: Text.Fit
        width: parent.width
        height: parent.height
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: icon.glyphColor
        LayoutMirroring.enabled: false
    }

    Image {
        id: picture
        anchors.fill: parent
        visible: icon.kind === 2 && icon.filterColor.a === 0
        source: icon.kind === 2 ? App.iconImageUrl(icon.iconText) : ""
        fillMode: icon.fit
        sourceSize.width: icon.imageSize * 2
        sourceSize.height: icon.imageSize * 2
        asynchronous: true
    }
    Loader {
        id: tint
        anchors.fill: picture
        active: icon.kind === 2 && icon.filterColor.a > 0
        source: "ServiceIconTint.qml"
    }
    Binding {
        target: tint.item
        property: "picture"
        value: picture
        when: tint.item !== null
    }
    Binding {
        target: tint.item
        property: "color"
        value: icon.filterColor
        when: tint.item !== null
    }
}
