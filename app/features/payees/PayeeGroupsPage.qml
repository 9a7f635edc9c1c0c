pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Payees

// "/app/groups": the customer's payee groups, searchable, each opening to
// its payees.
Page {
    id: page

    property RouteRecord route
    required property PayeeGroupsController controller
    property bool standalone

    objectName: "payeeGroupsPage"
    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        Row {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            ToolButton {
                id: backButton
                objectName: "groupsBackButton"
                contentItem: KitIcon {
                    glyph: "\ue5c4"
                    color: KitPalette.onSurface
                    // The arrow points toward the start side in either direction.
                    // The glyph's box is the button's content width: flip about its middle.
                    transform: Scale { origin.x: backButton.availableWidth / 2; xScale: page.LayoutMirroring.enabled ? -1 : 1 }
                }
                onClicked: if (!App.popups.popupOpen) App.router.back()
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 3 * 48
                font.pixelSize: 20
                text: qsTr("Groups")
                elide: Text.ElideRight
            }
            ToolButton {
                objectName: "groupsSearchButton"
                contentItem: KitIcon { glyph: "\ue8b6"; color: KitPalette.onSurface }
                onClicked: page.controller.searchMode = true
            }
            ToolButton {
                objectName: "addGroupButton"
                contentItem: KitIcon { glyph: "\ue145"; color: KitPalette.onSurface }
                onClicked: page.controller.addWithNewGroup()
            }
        }
    }

    PageStateView {
        anchors.fill: parent
        pageState: page.controller ? page.controller.status : PageState.Loading
        online: App.controller.networkStatus
        errorText: page.controller ? qsTr(page.controller.errorText || "Unknown error") : ""
        emptyText: qsTr("No data available right now!")
        onRetry: page.controller.loadIfEmpty()
        content: Column {
            id: body
            spacing: 8
            topPadding: 8

            Row {
                visible: page.controller && page.controller.searchMode
                // Margins on both sides, so the mirrored row stays inside the page.
                width: body.width - 32
                x: 16
                spacing: 4
                TextField {
                    id: search
                    objectName: "groupsSearchField"
                    width: parent.width - 48 - parent.spacing
                    placeholderText: qsTr("Search")
                    text: page.controller ? page.controller.searchText : ""
                    onTextEdited: page.controller.searchText = text
                }
                ToolButton {
                    objectName: "groupsSearchClose"
                    contentItem: KitIcon { glyph: "\ue5cd"; color: KitPalette.onSurface }
                    onClicked: page.controller.searchMode = false
                }
            }

            ListView {
                id: list
                objectName: "groupsList"
                width: body.width
                height: page.height - (page.header ? page.header.height : 0) - y - 8
                clip: true
                spacing: 8
                model: page.controller.shownGroups
                delegate: PayeeGroupPanel {
                    width: list.width - 32
                    x: 16
                    controller: page.controller
                }
            }
        }
    }
}
