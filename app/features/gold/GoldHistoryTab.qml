pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Gold

// "/app/gold/history/:id": the gold account's transactions report under the
// platform's title.
Page {
    id: page

    property RouteRecord route
    required property GoldHistoryController controller
    property bool standalone

    objectName: "goldHistoryPage"
    background: Rectangle { color: KitPalette.background }

    header: GoldTitleBar {
        title: page.controller.title
        onBack: App.router.back()
    }

    Loader {
        id: report
        anchors.fill: parent
        Component.onCompleted: report.setSource(page.controller.reportView, {
            controller: page.controller.report, pageTitle: "", showHeader: false })
    }
}
