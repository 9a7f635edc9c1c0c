pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Loans

// "/app/eLoan/orders": the customer's loan requests, newest first, each
// with its status.
Page {
    id: page

    property RouteRecord route
    required property FinancingOrdersController controller
    property bool standalone

    objectName: "financingOrdersPage"
    background: Rectangle { color: KitPalette.background }
    Component.onCompleted: page.controller.load()

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        ControllerPageHeader {
            anchors.fill: parent
            title: qsTr("Loan orders")
            onBack: if (!App.popups.popupOpen) App.router.back()
        }
    }

    PageStateView {
        id: state
        readonly property real side: LayoutRules.desktopSidePadding(page.width, 0) ?? 0
        anchors.fill: parent
        anchors.leftMargin: state.side
        anchors.rightMargin: state.side
        pageState: page.controller.pageState
        online: App.controller.networkStatus
        onRetry: page.controller.retry()
        content: ListView {
            id: list
            objectName: "financingOrdersList"
            clip: true
            model: page.controller.orders
            ListParts {
                view: list
                headerContent: SeparatorLine { width: list.width }
            }
            delegate: FinancingOrderTile {
                width: list.width
            }
            ScrollBar.vertical: ScrollBar {}
        }
    }
}
