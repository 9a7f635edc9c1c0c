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

    header: ToolBar {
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
                    visible: page.controller.openableCurrencies.length > 0
                    title: qsTr("Open new account currency")
                    Flow {
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: page.controller.openableCurrencies
                            delegate: Button {
                                required property var modelData
                                objectName: "openCurrency_" + modelData.code
                                text: modelData.label
                                onClicked: page.controller.openCurrencyAccount(modelData.code)
                            }
                        }
                    }
                }
                TitledGroupBox {
                    Layout.fillWidth: true
                    title: qsTr("Basics")
                    Column {
                        width: parent.width
                        Repeater {
                            model: page.controller.basics
                            delegate: DetailRow {
                                required property var modelData
                                objectName: "detail_" + modelData.key
                                width: parent.width
                                label: modelData.label
                                value: modelData.value
                                actionGlyph: modelData.key === "nickname" ? "\ue3c9" : ""
                                onAction: page.controller.editNickname()
                            }
                        }
                    }
                }
                TitledGroupBox {
                    Layout.fillWidth: true
                    title: qsTr("Details")
                    Column {
                        width: parent.width
                        Repeater {
                            model: page.controller.details
                            delegate: DetailRow {
                                required property var modelData
                                objectName: "detail_" + modelData.key
                                width: parent.width
                                label: modelData.label
                                value: modelData.value
                                glyph: modelData.key === "branch" ? "\ue0c8" : "\ue7fd"
                                actionText: modelData.key === "status" && page.controller.canActivate ? qsTr("Activate Now") : ""
                                onAction: page.controller.activateNow()
                            }
                        }
                    }
                }
                TitledGroupBox {
                    Layout.fillWidth: true
                    title: qsTr("Balance Details")
                    Column {
                        width: parent.width
                        Repeater {
                            model: page.controller.balances
                            delegate: DetailRow {
                                required property var modelData
                                objectName: "detail_" + modelData.key
                                width: parent.width
                                label: modelData.label
                                value: modelData.value
                                glyph: "\ue227"
                            }
                        }
                    }
                }
            }
        }
    }
}
