pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Payees

// "/app/favorites": saved transfers and bill payments, repeated by "Pay now".
Page {
    id: page

    property RouteRecord route
    required property FavoritesController controller
    property bool standalone

    readonly property int columns: width >= 900 ? 2 : 1

    objectName: "favoritesPage"
    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        Row {
            // Anchored on both sides: the row mirrors to the start side in right-to-left.
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            ToolButton {
                id: backButton
                objectName: "favoritesBackButton"
                contentItem: KitIcon {
                    glyph: "\ue5c4"
                    color: KitPalette.onSurface
                    // The glyph's box is the button's content width: flip about its middle.
                    transform: Scale { origin.x: backButton.availableWidth / 2; xScale: page.LayoutMirroring.enabled ? -1 : 1 }
                }
                onClicked: if (!App.popups.popupOpen) App.router.back()
            }
            Label { anchors.verticalCenter: parent.verticalCenter; font.pixelSize: 20; text: qsTr("Favorite payments") }
        }
    }

    footer: Pane {
        Material.background: KitPalette.background
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            Repeater {
                model: ["Money Transfer", "Bill Payments"]
                delegate: AppButton {
                    id: tab
                    required property string modelData
                    required property int index
                    readonly property bool chosen: page.controller !== null && page.controller.selectedTab === tab.index
                    objectName: "favoritesTab_" + tab.index
                    width: Math.min(200, (page.width - 48) / 2)
                    backgroundColor: tab.chosen ? KitPalette.primary : "transparent"
                    textColor: tab.chosen ? KitPalette.onPrimary : KitPalette.primary
                    text: qsTr(tab.modelData)
                    onClicked: page.controller.selectedTab = tab.index
                }
            }
        }
    }

    PageStateView {
        anchors.fill: parent
        pageState: page.controller ? page.controller.status : PageState.Loading
        online: App.controller.networkStatus
        errorText: qsTr("Unknown error")
        emptyText: qsTr("No data available right now!")
        onRetry: page.controller.loadIfEmpty()
        content: GridView {
            id: grid
            objectName: "favoritesList"
            clip: true
            leftMargin: 16
            rightMargin: 16
            topMargin: 16
            cellWidth: (width - 32) / page.columns
            cellHeight: 132
            model: page.controller.shownFavorites
            delegate: Item {
                id: cell
                required property int index
                required property string title
                required property string amount
                required property string currency
                required property string subtitle
                width: grid.cellWidth
                height: grid.cellHeight
                Rectangle {
                    objectName: "favoriteCard_" + cell.index
                    anchors.fill: parent
                    anchors.margins: 6
                    radius: 12
                    color: KitPalette.surface
                    border.color: Qt.rgba(0, 0, 0, 0.08)
                    Column {
                        // Anchored, so the button keeps its end side in right-to-left too.
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.right: payButton.left
                        anchors.rightMargin: 8
                        y: 12
                        spacing: 6
                        Label {
                            objectName: "favoriteTitle_" + cell.index
                            width: parent.width
                            text: cell.title
                            // Set, so a title in the other script keeps the start side too.
                            horizontalAlignment: Text.AlignLeft
                            font.bold: true
                            font.pixelSize: 16
                            elide: Text.ElideRight
                        }
                        Label {
                            objectName: "favoriteAmount_" + cell.index
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: cell.amount + " " + qsTr(cell.currency)
                            color: KitPalette.primary
                            font.pixelSize: 15
                        }
                        Label {
                            width: parent.width
                            text: cell.subtitle
                            horizontalAlignment: Text.AlignLeft
                            opacity: 0.7
                            elide: Text.ElideRight
                        }
                    }
                    AppButton {
                        id: payButton
                        objectName: "payNow_" + cell.index
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        backgroundColor: KitPalette.primary
                        textColor: KitPalette.onPrimary
                        text: qsTr("Pay now").toUpperCase()
                        onClicked: page.controller.payNow(cell.index)
                    }
                }
            }
        }
    }
}
