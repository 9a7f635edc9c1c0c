import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core

// Stands in for a page whose feature is not built yet: titled with the
// route's path.
Page {
    id: page

    property RouteRecord route
    property QtObject controller
    property bool standalone
    property string pageName

    background: Rectangle { color: App.theme.background }

    header: ToolBar {
        Material.background: App.theme.surfaceVariant
        Material.foreground: App.theme.onSurfaceVariant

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
            Label {
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 8
                text: page.route ? page.route.pattern : page.pageName
                font.pixelSize: 20
                elide: Label.ElideRight
            }
        }
    }

    Label {
        anchors.centerIn: parent
        text: page.pageName
        color: App.theme.onSurfaceVariant
    }
}
