pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Home

// "/app/search": finds the bank's services by their title; a chosen row
// closes the search and opens the service.
Page {
    id: page

    property RouteRecord route
    required property ServiceSearchController controller
    property bool standalone

    objectName: "serviceSearchPage"
    background: Rectangle { color: KitPalette.background }

    // The list follows the query as it is typed and when it is submitted.
    function search() { if (page.controller) page.controller.searchServices(field.text) }

    Component.onCompleted: {
        if (page.controller)
            field.text = page.controller.query
        page.search()
        field.forceActiveFocus()
    }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        height: 56

        ToolButton {
            id: back
            objectName: "serviceSearchBack"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            contentItem: KitIcon {
                glyph: "\ue5c4"
                color: KitPalette.onSurface
                // The arrow points back: to the right in right-to-left text.
                mirrored: back.LayoutMirroring.enabled
            }
            onClicked: if (page.controller) page.controller.cancel(); else App.router.back()
        }
        TextField {
            id: field
            objectName: "serviceSearchField"
            anchors.left: back.right
            anchors.right: clear.left
            anchors.verticalCenter: parent.verticalCenter
            height: 48
            topPadding: 8
            bottomPadding: 8
            // Room from the arrow on either side, and the typed text on the
            // reading side whatever its script (an explicit start mirrors).
            leftPadding: 12
            rightPadding: 12
            horizontalAlignment: TextInput.AlignLeft
            verticalAlignment: TextInput.AlignVCenter
            placeholderText: qsTr("Search..")
            background: null
            color: KitPalette.onSurface
            onTextEdited: page.search()
            onAccepted: page.search()
        }
        ToolButton {
            id: clear
            objectName: "serviceSearchClear"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            contentItem: KitIcon { glyph: "\ue14c"; color: KitPalette.onSurface }
            onClicked: {
                field.clear()
                page.search()
                field.forceActiveFocus()
            }
        }
    }

    ListView {
        id: list
        objectName: "serviceSearchList"
        anchors.fill: parent
        anchors.rightMargin: LayoutRules.desktopSidePadding(page.width, 0) ?? 0
        clip: true
        model: page.controller ? page.controller.matches : null
        delegate: ItemDelegate {
            id: row
            required property int index
            required property string title
            // "icon" is the button's own: the role is read through the model.
            required property var model
            required property string bannerTitle
            required property string bannerBackground
            required property string bannerForeground
            objectName: "searchResult_" + index
            width: list.width
            height: 81
            onClicked: if (page.controller) page.controller.choose(row.index)

            contentItem: Row {
                spacing: 16
                CornerBadge {
                    width: 65
                    height: 65
                    message: row.bannerTitle
                    ribbonColor: row.bannerBackground !== "" ? row.bannerBackground : "transparent"
                    textColor: row.bannerForeground !== "" ? row.bannerForeground : "white"
                    textSize: 10
                    ServiceIcon {
                        anchors.centerIn: parent
                        iconText: row.model.icon
                        glyphColor: KitPalette.primary
                        glyphSize: 36
                        imageSize: 40
                    }
                }
                Label {
                    objectName: "searchResultTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: row.availableWidth - 65 - 16
                    elide: Text.ElideRight
                    color: KitPalette.onSurface
                    font.pixelSize: 16
                    text: row.title
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: KitPalette.outline
                opacity: 0.3
            }
        }
    }
}
