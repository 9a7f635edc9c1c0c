pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Home

// "/app/home/sub/:id": the sections of a "View More.." page.
Page {
    id: page

    property RouteRecord route
    required property SubHomeController controller
    property bool standalone

    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        PageHeader {
            objectName: "subHomeHeader"
            anchors.fill: parent
            title: page.controller ? page.controller.title : ""
            route: page.route
            onBack: App.router.back()
        }
    }

    PageStateView {
        anchors.fill: parent
        pageState: page.controller ? page.controller.status : PageState.Loading
        online: App.controller.networkStatus
        onRetry: page.controller.reloadPage(false, true)
        content: SubHomeSections {
            controller: page.controller
        }
    }
}
