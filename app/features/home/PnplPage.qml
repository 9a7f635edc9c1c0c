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

    header: ToolBar {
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
            height: shown ? 150 : 0
            visible: shown
            ProgressBorderCard {
                id: card
                objectName: "pnplAccountCard"
                anchors.fill: parent
                anchors.margins: 12
                radius: 20
                progress: page.controller ? page.controller.autoHide.progress : 0
                Rectangle {
                    anchors.fill: parent
                    radius: 20
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: KitPalette.primary }
                        GradientStop { position: 1; color: Qt.darker(KitPalette.primary, 1.4) }
                    }
                    Column {
                        anchors.fill: parent
                        anchors.leftMargin: 20
                        anchors.rightMargin: 20
                        anchors.topMargin: 14
                        spacing: 6
                        Label {
                            width: parent.width
                            color: "white"
                            font.bold: true
                            elide: Text.ElideRight
                            text: qsTr("Buy Now Pay Later Account")
                        }
                        Label {
                            objectName: "pnplBalance"
                            width: parent.width
                            // Mirrored with the page, whatever the digits' direction.
                            horizontalAlignment: Text.AlignLeft
                            color: "white"
                            font.pixelSize: 22
                            font.bold: true
                            text: page.controller ? HomeLayout.balanceLine(page.controller.balanceHidden,
                                                                           headerItem.account.balance ?? "",
                                                                           headerItem.account.currency ?? "") : ""
                            TapHandler {
                                onTapped: page.controller.balanceHidden = !page.controller.balanceHidden
                            }
                        }
                        Row {
                            width: parent.width
                            spacing: 12
                            Label {
                                objectName: "pnplAccountNumber"
                                anchors.verticalCenter: parent.verticalCenter
                                color: "white"
                                text: headerItem.account.number ?? ""
                            }
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                radius: 8
                                color: headerItem.account.active ? "#4CAF50" : "#F44336"
                                width: statusLabel.implicitWidth + 12
                                height: statusLabel.implicitHeight + 4
                                Label {
                                    id: statusLabel
                                    anchors.centerIn: parent
                                    color: "white"
                                    font.pixelSize: 11
                                    text: headerItem.account.status ?? ""
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
