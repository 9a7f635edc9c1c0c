pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Gold

// "/app/gold": the tabs page for a holder of gold, the showcase for a
// customer without.
Page {
    id: page

    property RouteRecord route
    required property GoldPlatformController controller
    property bool standalone

    objectName: "goldPlatformPage"
    background: Rectangle { color: KitPalette.background }
    Material.accent: "#DAA520"

    header: GoldTitleBar {
        title: qsTr("Gold Platform")
        onBack: page.controller.goBack()
    }

    PageStateView {
        anchors.fill: parent
        pageState: page.controller.status
        online: App.controller.networkStatus
        errorText: page.controller.errorText
        retryOnError: true
        onRetry: page.controller.retry()
        content: page.controller.tabs ? tabsBody : (page.controller.showcase ? showcaseBody : null)
    }

    Component {
        id: tabsBody
        GoldHomePage {
            controller: page.controller.tabs
        }
    }
    Component {
        id: showcaseBody
        GoldShowcasePage {
            controller: page.controller.showcase
        }
    }
}
