pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui

// The gold pages' title bar: back and the title in dark gold.
KitToolBar {
    id: bar

    required property string title
    property color titleColor: "#B8860B"
    property Gradient fill: null
    signal back()

    Material.background: KitPalette.surface
    background: Rectangle {
        color: KitPalette.surface
        gradient: bar.fill
    }

    RowLayout {
        anchors.fill: parent
        spacing: 8
        ToolButton {
            id: backButton
            objectName: "goldBack"
            contentItem: Text {
                text: "\ue5c4"
                font.family: "Material Icons"
                font.pixelSize: 24
                color: bar.titleColor
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                transform: Scale { origin.x: backButton.availableWidth / 2; xScale: backButton.mirrored ? -1 : 1 }
            }
            // No page change while a popup is open.
            onClicked: if (!App.popups.popupOpen) bar.back()
        }
        Label {
            objectName: "goldTitle"
            Layout.fillWidth: true
            text: bar.title
            elide: Text.ElideRight
            font.family: KitPalette.fontFamily
            font.pixelSize: 20
            font.bold: true
            color: bar.titleColor
        }
    }
}
