pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Home

// "/app/pnpl/:id": the pay-later services under the customer's pay-later
// account; every tile passes the account gate first.
Page {
    id: page

    property RouteRecord route
    required property SubHomeController controller
    property bool standalone

    objectName: "pnplPage"
    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        PageHeader {
            objectName: "pnplHeader"
            anchors.fill: parent
            title: qsTr("Buy Now Pay Later")
            route: page.route
            onBack: App.router.back()
        }
    }

    PageStateView {
        anchors.fill: parent
        anchors.leftMargin: (LayoutRules.desktopSidePadding(page.width, 0) ?? 0) / 2
        anchors.rightMargin: (LayoutRules.desktopSidePadding(page.width, 0) ?? 0) / 2
        pageState: page.controller ? page.controller.status : PageState.Loading
        online: App.controller.networkStatus
        errorText: page.controller ? page.controller.errorText : ""
        retryOnError: true
        onRetry: page.controller.reloadPage(false, true)
        content: SubHomeSections {
            objectName: "pnplSections"
            controller: page.controller
            gate: true
            topContent: accountHeader
        }
    }

    Component {
        id: accountHeader
        Item {
            id: headerItem
            readonly property var account: page.controller ? page.controller.selectedCard : ({})
            readonly property bool shown: account.number !== undefined && account.number !== ""
            height: shown ? 166 : 0
            visible: shown
            // The account card of the page's account: the balance shown by
            // the page's countdown, no pin and no activation offer.
            AccountCardView {
                objectName: "pnplAccountCard"
                anchors.fill: parent
                anchors.margins: 8
                radius: 20
                number: headerItem.account.number ?? ""
                balance: headerItem.account.balance ?? ""
                currency: headerItem.account.currency ?? ""
                typeLabel: headerItem.account.typeLabel ?? ""
                branchCurrency: headerItem.account.branchCurrency ?? ""
                status: headerItem.account.status ?? ""
                active: headerItem.account.active ?? false
                gold: headerItem.account.gold ?? false
                balanceName: "pnplBalance"
                numberName: "pnplAccountNumber"
                progress: page.controller ? page.controller.autoHide.progress : 0
                balanceHidden: page.controller ? page.controller.balanceHidden : true
                onBalanceTapped: page.controller.balanceHidden = !page.controller.balanceHidden
            }
        }
    }
}
