import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui

// The title bar content of a service page: back, title shrunk to fit, actions.
RowLayout {
    id: header

    required property string title
    // The arrow's and the title's colour, for a bar of its own colour.
    property color ink: KitPalette.onSurface
    default property alias actions: actionRow.data
    signal back()

    spacing: 0

    ToolButton {
        id: backButton
        objectName: "pageBack"
        // The arrow points toward the start side in either direction.
        contentItem: Text {
            text: "\ue5c4"
            font.family: "Material Icons"
            font.pixelSize: 24
            color: header.ink
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            // The glyph's box is the button's content width: flip about its middle.
            transform: Scale { origin.x: backButton.availableWidth / 2; xScale: header.LayoutMirroring.enabled ? -1 : 1 }
        }
        onClicked: header.back()
    }
    Item { implicitWidth: 16 }
    Item {
        Layout.fillWidth: true
        Layout.preferredHeight: 28
        clip: true
        Text {
            id: titleText
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: parent.height
            text: header.title
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            font.family: KitPalette.fontFamily
            font.pixelSize: 18
            // Shrunk only when too wide: Arabic lines are taller than Latin ones.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 6
            color: header.ink
        }
    }
    Row { id: actionRow }
}
