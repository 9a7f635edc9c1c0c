pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Gold

// The account's withdrawal orders by day, each with "Duplicate".
Item {
    id: view

    required property GoldWithdrawPageController pageController
    required property PagedListController list

    PageStateView {
        anchors.fill: parent
        pageState: view.list ? view.list.pageState : PageState.Loading
        online: App.controller.networkStatus
        errorText: view.list ? view.list.errorText : ""
        retryOnError: true
        onRetry: view.list.loadIfEmpty()
        content: ListView {
            id: days
            objectName: "goldOrderList"
            clip: true
            spacing: 8
            model: view.list
            delegate: Column {
                id: day
                required property var item
                required property int index
                width: days.width
                spacing: 0
                LabelValueRow {
                    objectName: "goldOrderDay_" + day.index
                    x: 8
                    width: days.width - 16
                    label: Formatting.formatLongDate(day.item.date, App.strings && App.strings.languageCode === "ar" ? "ar" : "en")
                    value: String(day.item.count)
                }
                Repeater {
                    model: day.item.transactions
                    delegate: Column {
                        id: order
                        required property var modelData
                        required property int index
                        readonly property var card: view.pageController.orderCard(order.modelData)
                        objectName: "goldOrder_" + day.index + "_" + order.index
                        width: days.width
                        Rectangle {
                            visible: order.index > 0
                            width: parent.width
                            height: 1
                            color: KitPalette.divider
                        }
                        RowLayout {
                            x: 24
                            width: parent.width - 48
                            height: orderText.implicitHeight + 16
                            Column {
                                id: orderText
                                Layout.fillWidth: true
                                spacing: 2
                                Text {
                                    objectName: "goldOrderAmount_" + day.index + "_" + order.index
                                    text: qsTr("Amount") + ": " + order.card.amount + " " + order.card.currency
                                          + "    " + qsTr("Status") + ": " + order.card.status
                                    font.family: KitPalette.fontFamily
                                    font.pixelSize: 10
                                    color: KitPalette.onSurface
                                }
                                Text {
                                    text: qsTr("Branch") + " - " + order.card.branch
                                    font.family: KitPalette.fontFamily
                                    font.pixelSize: 14
                                    color: KitPalette.onSurface
                                }
                                Text {
                                    width: parent.width
                                    elide: Text.ElideRight
                                    text: qsTr("Reference Code") + ": " + order.card.reference
                                    font.family: KitPalette.fontFamily
                                    font.pixelSize: 12
                                    color: KitPalette.onSurfaceVariant
                                }
                            }
                            Button {
                                objectName: "goldOrderDuplicate_" + day.index + "_" + order.index
                                text: qsTr("Duplicate")
                                flat: true
                                Material.foreground: "#B8860B"
                                onClicked: view.pageController.duplicateOrder(order.modelData)
                            }
                        }
                    }
                }
            }
        }
    }
}
