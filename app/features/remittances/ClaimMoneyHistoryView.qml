pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Remittances

// The History tab of Claim Money: the claimed remittances by day; a card
// opens its receipt.
Item {
    id: view

    required property ClaimMoneyPageController pageController
    required property PagedListController list

    PageStateView {
        anchors.fill: parent
        pageState: view.list.pageState
        online: App.controller.networkStatus
        errorText: view.list.errorText
        onRetry: view.list.loadIfEmpty()
        content: ListView {
            id: days
            objectName: "claimHistoryList"
            clip: true
            spacing: 6
            // One row per day heading and one per claim: only the rows in
            // sight are built, however long a day is.
            model: SectionRowsModel { source: view.list }
            onAtYEndChanged: if (atYEnd && count > 0) view.list.loadMore()
            onDraggingChanged: if (!dragging && contentY < -70) view.list.refresh()
            delegate: Column {
                id: row
                required property bool header
                required property var section
                required property var entry
                required property int sectionIndex
                required property int entryIndex
                width: days.width
                // A day's heading stands 8 below the day before.
                topPadding: row.header && row.sectionIndex > 0 ? 2 : 0
                LabelValueRow {
                    visible: row.header
                    x: 8
                    width: days.width - 16
                    label: Formatting.formatLongDate(row.section.date, App.strings && App.strings.languageCode === "ar" ? "ar" : "en")
                    value: String(row.section.count)
                }
                Rectangle {
                    id: card
                    readonly property var card: row.header ? ({}) : view.pageController.historyCard(row.entry)
                    visible: !row.header
                    objectName: row.header ? "" : "claimCard_" + row.sectionIndex + "_" + row.entryIndex
                    x: 8
                    width: days.width - 16
                    implicitHeight: lines.implicitHeight + 16
                    height: implicitHeight
                    radius: 8
                    color: KitPalette.card
                    border.width: 0.5
                    border.color: KitPalette.divider
                    MouseArea {
                        objectName: "claimCardArea"
                        anchors.fill: parent
                        onClicked: view.pageController.showHarvestReceipt(row.entry)
                    }
                    ColumnLayout {
                        id: lines
                        x: 12
                        y: 8
                        width: parent.width - 24
                        spacing: 4
                        Flow {
                            Layout.fillWidth: true
                            spacing: 16
                            Text { text: card.card.sender ?? ""; font.family: KitPalette.fontFamily; font.pixelSize: 13; color: KitPalette.onSurface }
                            Text { text: card.card.amount ?? ""; font.family: KitPalette.fontFamily; font.pixelSize: 13; font.weight: Font.DemiBold; color: KitPalette.onSurface }
                            Text { text: card.card.time ?? ""; font.family: KitPalette.fontFamily; font.pixelSize: 13; color: KitPalette.onSurface }
                        }
                        SeparatorLine { Layout.fillWidth: true }
                        Text {
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            text: qsTr("To Account") + ": " + (card.card.toAccount ?? "")
                            font.family: KitPalette.fontFamily
                            font.pixelSize: 12
                            color: KitPalette.onSurface
                        }
                        Text {
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            text: qsTr("Reference Id") + ": " + (card.card.reference ?? "")
                            font.family: KitPalette.fontFamily
                            font.pixelSize: 12
                            color: KitPalette.onSurface
                        }
                    }
                }
            }
            ListParts {
                view: days
                footerContent: LoadMoreFooter {
                    width: days.width
                    loadStatus: view.list.loadStatus
                }
            }
        }
    }
}
