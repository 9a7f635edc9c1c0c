pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Gold

// "/app/gold/charts/:goldAccount/:linkedAccount": "Charts & Tools" for the
// two accounts of the route.
Page {
    id: page

    property RouteRecord route
    required property GoldChartsController controller
    property bool standalone

    objectName: "goldChartsPage"
    background: Rectangle { color: KitPalette.background }
    Material.accent: "#DAA520"

    header: GoldTitleBar {
        visible: page.controller.showTitleBar
        title: qsTr("Charts & Tools")
        onBack: App.router.back()
    }

    PageStateView {
        anchors.fill: parent
        pageState: page.controller.status
        online: App.controller.networkStatus
        onRetry: page.controller.retry()
        content: Flickable {
            id: scroller
            objectName: "goldChartsScroll"
            clip: true
            contentWidth: width
            contentHeight: charts.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            GoldChartsView {
                id: charts
                width: scroller.width
                windowWidth: page.width
                controller: page.controller
            }
        }
    }
}
