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
            // One row per day heading and one per order: only the rows in
            // sight are built, however long a day is.
            model: SectionRowsModel { source: view.list }
            delegate: Column {
                id: row
                required property bool header
                required property var section
                required property var entry
                required property int sectionIndex
                required property int entryIndex
                width: days.width
                // A day's heading stands 8 below the day before.
                topPadding: row.header && row.sectionIndex > 0 ? 8 : 0
                LabelValueRow {
                    visible: row.header
                    objectName: row.header ? "goldOrderDay_" + row.sectionIndex : ""
                    x: 8
                    width: days.width - 16
                    label: Formatting.formatLongDate(row.section.date, App.strings && App.strings.languageCode === "ar" ? "ar" : "en")
                    value: String(row.section.count)
                }
                Column {
                    id: order
                    readonly property var card: row.header ? ({}) : view.pageController.orderCard(row.entry)
                    readonly property string place: "_" + row.sectionIndex + "_" + row.entryIndex
                    visible: !row.header
                    objectName: row.header ? "" : "goldOrder" + order.place
                    width: days.width
                    Rectangle {
                        visible: row.entryIndex > 0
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
                                objectName: "goldOrderAmount" + order.place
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
                        KitButton {
                            objectName: "goldOrderDuplicate" + order.place
                            text: qsTr("Duplicate")
                            flat: true
                            Material.foreground: "#B8860B"
                            onClicked: view.pageController.duplicateOrder(row.entry)
                        }
                    }
                }
            }
        }
    }
}
