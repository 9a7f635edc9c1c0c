import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui

// Frames a section of the home page; decorated, it draws a line across the
// top with the title in a chip centred on it.
Item {
    id: card

    property string title
    property color chipColor: KitPalette.primaryContainer
    property color titleColor: KitPalette.onSurface
    property bool decorated: true
    property bool hasViewMore: false
    property real outerPadding: 0
    default property alias content: body.data

    signal viewMore()

    readonly property bool showChip: decorated && title !== ""

    implicitWidth: body.childrenRect.width + 2 * outerPadding
    implicitHeight: body.y + body.childrenRect.height + outerPadding + (decorated ? 0 : 8)

    Rectangle {
        id: line
        visible: card.decorated
        x: card.outerPadding
        y: card.outerPadding + (card.showChip ? chip.height / 2 : 0)
        width: card.width - 2 * card.outerPadding
        height: 1
        color: KitPalette.outline
        opacity: 0.4
    }

    Rectangle {
        id: chip
        visible: card.showChip
        anchors.horizontalCenter: parent.horizontalCenter
        y: card.outerPadding
        height: chipLabel.implicitHeight + 6
        width: chipLabel.implicitWidth + 20
        radius: height / 2
        color: card.chipColor

        Label {
            id: chipLabel
            anchors.centerIn: parent
            text: card.title
            color: card.titleColor
            font.pixelSize: 13
        }
    }

    // The card's edit action: a pencil, where a bare chevron on the line
    // read as a stray mark.
    ToolButton {
        objectName: "sectionCardEdit"
        visible: card.decorated && card.hasViewMore
        anchors.right: parent.right
        anchors.rightMargin: card.outerPadding
        y: card.outerPadding
        font.family: "MaterialIcons"
        font.pixelSize: 20
        text: "\ue3c9" // edit
        Material.foreground: KitPalette.primary
        onClicked: card.viewMore()
    }

    Item {
        id: body
        x: card.outerPadding + (card.decorated ? 0 : 8)
        y: card.outerPadding + (card.decorated ? (card.showChip ? chip.height + 4 : 4) : 8)
        width: card.width - 2 * x
    }
}
