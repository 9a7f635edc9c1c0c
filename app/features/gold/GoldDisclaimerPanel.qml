pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui
import Zivra.Gold

// The news disclaimer over the news until it is accepted: "Feeds", the
// text and "Accept". It takes the taps meant for what it covers.
Rectangle {
    id: panel

    required property GoldDisclaimer disclaimer
    property string name: "goldDisclaimer"

    objectName: panel.name
    visible: !panel.disclaimer.accepted
    color: Qt.rgba(KitPalette.surface.r, KitPalette.surface.g, KitPalette.surface.b, 0.9)

    MouseArea { anchors.fill: parent }

    // Inside the panel whatever the text's length (the Arabic one is
    // taller than a carousel page): what does not fit scrolls.
    Flickable {
        id: scroller
        objectName: panel.name + "Scroller"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.y + column.height + 8
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds

        // Near the top of a tall panel: the feed's panel reaches below the
        // window, and its "Accept" must show without scrolling.
        Column {
            id: column
            x: 16
            y: Math.max(0, Math.min((scroller.height - height) / 2, 40))
            width: scroller.width - 32
            spacing: 8
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Feeds")
                font.family: KitPalette.fontFamily
                font.pixelSize: 20
                font.bold: true
                color: KitPalette.onSurface
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTr("news_disclaimer")
                font.family: KitPalette.fontFamily
                font.pixelSize: 13
                color: KitPalette.onSurface
            }
            KitButton {
                objectName: panel.name + "Accept"
                anchors.horizontalCenter: parent.horizontalCenter
                flat: true
                text: qsTr("Accept")
                font.family: KitPalette.fontFamily
                Material.foreground: "#B8860B"
                onClicked: panel.disclaimer.accept()
            }
        }
    }
}
