import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Ui

// Stands in for a page whose feature is not built yet. It says so in the
// user's language; the route and the page it stands for are for the
// developer only (`pageName`), never shown.
Page {
    id: page

    property RouteRecord route
    property QtObject controller
    property bool standalone
    property string pageName

    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surfaceVariant
        Material.foreground: KitPalette.onSurfaceVariant

        Row {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            spacing: 8

            ToolButton {
                visible: App.router.depth > 1 && page.route !== null
                font.family: "MaterialIcons"
                font.pixelSize: 24
                // arrow_back, mirrored with the layout
                text: "\ue5c4"
                transform: Scale {
                    origin.x: 24
                    xScale: page.LayoutMirroring.enabled ? -1 : 1
                }
                onClicked: App.router.back()
            }
        }
    }

    Label {
        objectName: "placeholderText"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 32)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: qsTr("This service is coming soon")
        color: KitPalette.onSurfaceVariant
    }
}
