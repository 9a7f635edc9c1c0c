pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Bills

// "/app/service/list/:type": the billers of one kind; a tile opens its details.
Page {
    id: page

    property RouteRecord route
    required property ServiceListController controller
    property bool standalone

    readonly property int columns: page.controller.columns(page.width)

    objectName: "serviceListPage"
    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        PageHeader {
            anchors.fill: parent
            title: qsTr("Service provider")
            route: page.route
            onBack: App.router.back()
        }
    }

    PageStateView {
        anchors.fill: parent
        pageState: page.controller.status
        online: App.controller.networkStatus
        emptyText: qsTr("No data available right now!")
        content: GridView {
            id: grid
            objectName: "serviceGrid"
            clip: true
            leftMargin: 16
            rightMargin: 16
            topMargin: 16
            bottomMargin: 16
            cellWidth: (width - 32) / page.columns
            cellHeight: page.controller.tileHeight(grid.cellWidth - 24) + 10
            model: page.controller.billers
            delegate: Item {
                id: cell
                required property int index
                required property string billerId
                required property string title
                required property string icon
                width: grid.cellWidth
                height: grid.cellHeight
                ServiceGridTile {
                    objectName: "serviceTile_" + cell.billerId
                    x: 12
                    width: parent.width - 24
                    height: parent.height - 10
                    serviceId: Number(cell.billerId)
                    name: qsTr(cell.title)
                    picture: App.assetUrl(cell.icon)
                    onOpened: page.controller.openBiller(cell.index)
                }
            }
        }
    }
}
