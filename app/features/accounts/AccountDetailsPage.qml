pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Accounts

// "/app/account/:id": one account's nickname, holder, balances, branch and
// status, with the nickname editor, currency opening and activation.
Page {
    id: page

    property RouteRecord route
    required property AccountDetailsController controller
    property bool standalone

    objectName: "accountDetailsPage"
    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        ControllerPageHeader {
            anchors.fill: parent
            title: qsTr("Account Details")
            onBack: if (!App.popups.popupOpen) App.router.back()
        }
    }

    PageStateView {
        anchors.fill: parent
        pageState: page.controller ? page.controller.status : PageState.Loading
        online: App.controller.networkStatus
        errorText: page.controller ? page.controller.errorText : ""
        emptyText: qsTr("No data available right now!")
        onRetry: page.controller.retry()
        content: Flickable {
            id: flick
            contentHeight: sections.implicitHeight + 32
            clip: true
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: sections
                readonly property real side: LayoutRules.desktopSidePadding(flick.width, 16)
                x: side
                y: 16
                width: flick.width - 2 * side
                spacing: 12

                TitledGroupBox {
                    Layout.fillWidth: true
                    visible: page.controller.openableCurrencies.count > 0
                    title: qsTr("Open new account currency")
                    Flow {
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: page.controller.openableCurrencies
                            delegate: KitButton {
                                id: currencyButton
                                required property string key
                                required property string label
                                objectName: "openCurrency_" + currencyButton.key
                                text: currencyButton.label
                                onClicked: page.controller.openCurrencyAccount(currencyButton.key)
                            }
                        }
                    }
                }
                TitledGroupBox {
                    Layout.fillWidth: true
                    title: qsTr("Basics")
                    Column {
                        id: basicColumn
                        width: parent.width
                        Repeater {
                            model: page.controller.basics
                            delegate: DetailRow {
                                id: basicRow
                                required property string key
                                objectName: "detail_" + basicRow.key
                                width: basicColumn.width
                                actionGlyph: basicRow.key === "nickname" ? "\ue3c9" : ""
                                onAction: page.controller.editNickname()
                            }
                        }
                    }
                }
                TitledGroupBox {
                    Layout.fillWidth: true
                    title: qsTr("Details")
                    Column {
                        id: detailColumn
                        width: parent.width
                        Repeater {
                            model: page.controller.details
                            delegate: DetailRow {
                                id: detailRow
                                required property string key
                                objectName: "detail_" + detailRow.key
                                width: detailColumn.width
                                glyph: detailRow.key === "branch" ? "\ue0c8" : "\ue7fd"
                                actionText: detailRow.key === "status" && page.controller.canActivate ? qsTr("Activate Now") : ""
                                onAction: page.controller.activateNow()
                            }
                        }
                    }
                }
                TitledGroupBox {
                    Layout.fillWidth: true
                    title: qsTr("Balance Details")
                    Column {
                        id: balanceColumn
                        width: parent.width
                        Repeater {
                            model: page.controller.balances
                            delegate: DetailRow {
                                id: balanceRow
                                required property string key
                                objectName: "detail_" + balanceRow.key
                                width: balanceColumn.width
                                glyph: "\ue227"
                            }
                        }
                    }
                }
            }
        }
    }
}
