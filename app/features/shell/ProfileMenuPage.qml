pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Shell

// "/app/profile": the customer's personal pages.
Page {
    id: page

    property RouteRecord route
    required property ProfileMenuController controller

    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        PageHeader {
            anchors.fill: parent
            route: page.route
            title: qsTr("Profile")
            onBack: App.router.back()
            ToolButton {
                objectName: "profileLogoutButton"
                contentItem: KitIcon { glyph: "\ue879"; color: KitPalette.error }
                onClicked: page.controller.logout()
            }
        }
    }

    ListView {
        objectName: "profileMenuList"
        anchors.fill: parent
        clip: true
        model: page.controller.rows
        delegate: ItemDelegate {
            id: row
            required property string rowId
            required property string title
            required property string subtitle
            required property string glyph
            required property bool divider
            objectName: "profileRow_" + rowId
            width: ListView.view.width
            topPadding: divider ? 14 : 10
            onClicked: page.controller.openRow(rowId)
            SeparatorLine { anchors.top: parent.top; width: parent.width; visible: row.divider }
            contentItem: RowLayout {
                spacing: 16
                KitIcon { glyph: row.glyph; color: KitPalette.primary }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label { Layout.fillWidth: true; text: row.title; font.pixelSize: 15 }
                    Label {
                        Layout.fillWidth: true
                        text: row.subtitle
                        font.pixelSize: 12
                        color: KitPalette.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
}
