pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Home

// "/app/fx": one card per area with all its rates.
Page {
    id: page

    property RouteRecord route
    required property ExchangeRatesController controller
    property bool standalone

    objectName: "exchangeRatesPage"
    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        PageHeader {
            anchors.fill: parent
            title: qsTr("Foreign Exchange Rates for clients")
            route: page.route
            onBack: App.router.back()
        }
    }

    PageStateView {
        anchors.fill: parent
        pageState: page.controller ? page.controller.status : PageState.Loading
        online: App.controller.networkStatus
        onRetry: if (page.controller) page.controller.load()
        content: ListView {
            id: list
            objectName: "exchangeRatesList"
            topMargin: 16
            bottomMargin: 16
            spacing: 20
            clip: true
            model: page.controller.areas
            delegate: MarketRatesCard {
                required property string name
                width: list.width - (LayoutRules.desktopSidePadding(page.width, 0) ?? 0)
                // The spare room of a wide window stays at the far end.
                x: LayoutMirroring.enabled ? list.width - width : 0
                givenAreas: page.controller.areas
                areaName: name
                expanded: true
            }
        }
    }
}
