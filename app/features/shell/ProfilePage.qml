pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Shell

// "/app/profile/edit": the account holder's details, read only.
Page {
    id: page

    property RouteRecord route
    required property ProfileController controller

    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        PageHeader {
            anchors.fill: parent
            route: page.route
            title: qsTr("Profile")
            onBack: App.router.back()
        }
    }

    PageStateView {
        anchors.fill: parent
        pageState: page.controller ? page.controller.status : PageState.Loading
        online: App.controller.networkStatus
        onRetry: page.controller.reloadPartyIfEmpty()
        content: ListView {
            objectName: "profileRows"
            clip: true
            model: page.controller.rows
            delegate: Item {
                id: entry
                required property int index
                required property string label
                required property string value
                required property string glyph
                required property bool phone
                objectName: "profileField_" + index
                width: ListView.view.width
                implicitHeight: layout.implicitHeight + 24
                RowLayout {
                    id: layout
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    spacing: 16
                    KitIcon { glyph: entry.glyph; color: KitPalette.primary; Layout.alignment: Qt.AlignTop }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            Layout.fillWidth: true
                            text: entry.label
                            font.pixelSize: 14
                            color: KitPalette.onSurfaceVariant
                            horizontalAlignment: Text.AlignLeft
                        }
                        Label {
                            objectName: "profileValue"
                            Layout.fillWidth: true
                            text: entry.value
                            textFormat: Text.PlainText
                            font.pixelSize: 16
                            wrapMode: Text.Wrap
                            // A phone number reads left to right: at the start in
                            // English, at the end (the left) in Arabic.
                            LayoutMirroring.enabled: entry.phone ? false : entry.LayoutMirroring.enabled
                            horizontalAlignment: Text.AlignLeft
                        }
                    }
                }
                SeparatorLine { anchors.bottom: parent.bottom; width: parent.width }
            }
        }
    }
}
