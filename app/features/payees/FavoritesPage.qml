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
    property FavoritesController controller
    property bool standalone

    readonly property int columns: width >= 900 ? 2 : 1

    function t(key) { return App.strings ? App.strings.tr(key) : key }

    objectName: "favoritesPage"
    background: Rectangle { color: App.theme.background }

    header: ToolBar {
        Material.background: App.theme.surface
        Material.foreground: App.theme.onSurface
        Row {
            anchors.verticalCenter: parent.verticalCenter
            ToolButton {
                objectName: "favoritesBackButton"
                contentItem: KitIcon {
                    glyph: "\ue5c4"
                    color: App.theme.onSurface
                    transform: Scale { origin.x: 12; xScale: page.LayoutMirroring.enabled ? -1 : 1 }
                }
                onClicked: if (!App.popups.popupOpen) App.router.back()
            }
            Label { anchors.verticalCenter: parent.verticalCenter; font.pixelSize: 20; text: page.t("Favorite payments") }
        }
    }

    footer: Pane {
        Material.background: App.theme.background
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            Repeater {
                model: ["Money Transfer", "Bill Payments"]
                delegate: Button {
                    id: tab
                    required property string modelData
                    required property int index
                    objectName: "favoritesTab_" + tab.index
                    width: Math.min(200, (page.width - 48) / 2)
                    flat: !page.controller || page.controller.selectedTab !== tab.index
                    highlighted: page.controller && page.controller.selectedTab === tab.index
                    text: page.t(tab.modelData)
                    onClicked: page.controller.selectedTab = tab.index
                }
            }
        }
    }

    PageStateView {
        anchors.fill: parent
        pageState: page.controller ? page.controller.status : PageState.Loading
        online: App.controller.networkStatus
        errorText: page.t("Unknown error")
        emptyText: page.t("No data available right now!")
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
            model: page.controller ? page.controller.shownFavorites : []
            delegate: Item {
                id: cell
                required property var modelData
                required property int index
                width: grid.cellWidth
                height: grid.cellHeight
                Rectangle {
                    objectName: "favoriteCard_" + cell.index
                    anchors.fill: parent
                    anchors.margins: 6
                    radius: 12
                    color: App.theme.surface
                    border.color: Qt.rgba(0, 0, 0, 0.08)
                    Column {
                        x: 16
                        y: 12
                        width: parent.width - 32 - payButton.width - 8
                        spacing: 6
                        Label {
                            objectName: "favoriteTitle_" + cell.index
                            width: parent.width
                            text: cell.modelData.title
                            font.bold: true
                            font.pixelSize: 16
                            elide: Text.ElideRight
                        }
                        Label {
                            objectName: "favoriteAmount_" + cell.index
                            text: cell.modelData.amount + " " + page.t(cell.modelData.currency)
                            color: App.theme.primary
                            font.pixelSize: 15
                        }
                        Label {
                            width: parent.width
                            text: cell.modelData.subtitle
                            opacity: 0.7
                            elide: Text.ElideRight
                        }
                    }
                    Button {
                        id: payButton
                        objectName: "payNow_" + cell.index
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        highlighted: true
                        text: page.t("Pay now").toUpperCase()
                        onClicked: page.controller.payNow(cell.index)
                    }
                }
            }
        }
    }
}
