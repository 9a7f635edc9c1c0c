pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Cards

// "/app/virtualCards/transactions/:cardKey": a card's transactions by
// day, with a period filter.
Page {
    id: page

    property RouteRecord route
    required property CardTransactionsController controller
    property bool standalone

    objectName: "cardTransactionsPage"
    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        ToolButton {
            id: back
            objectName: "cardTransactionsBackButton"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            contentItem: KitIcon {
                glyph: "\ue5c4"
                color: KitPalette.onSurface
                mirrored: page.LayoutMirroring.enabled
            }
            onClicked: if (!App.popups.popupOpen) App.router.back()
        }
        Label {
            anchors.left: back.right
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 20
            text: qsTr("Transaction History")
        }
        ToolButton {
            objectName: "cardTransactionsFilterButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            contentItem: KitIcon { glyph: "\ue916"; color: KitPalette.onSurface }
            onClicked: page.controller.showStatementPeriodDialog()
        }
    }

    PageStateView {
        anchors.fill: parent
        pageState: page.controller.pageState
        online: App.controller.networkStatus
        errorText: page.controller.errorText
        retryOnError: true
        emptyText: "No activity found for this account ID for the specified period."
        onRetry: page.controller.reloadCardTransactionsIfEmpty()
        content: ListView {
            id: list
            objectName: "cardTransactionsList"
            readonly property real side: LayoutRules.isWideScreen(page.width) ? LayoutRules.desktopSidePadding(page.width, 0) : 0
            clip: true
            leftMargin: list.side
            rightMargin: list.side
            model: page.controller.rows
            ScrollBar.vertical: ScrollBar {}
            delegate: Item {
                id: row
                required property int index
                required property bool header
                required property string day
                required property int count
                required property string time
                required property string title
                required property string amount
                required property string currency
                required property bool incoming
                objectName: "cardTransactionRow_" + row.index
                width: list.width - 2 * list.side
                height: row.header ? 44 : Math.max(56, titleText.implicitHeight + 20)
                Rectangle {
                    anchors.fill: parent
                    visible: row.header
                    color: KitPalette.surfaceVariant
                    LabelValueRow {
                        anchors.fill: parent
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16
                        label: row.day
                        value: String(row.count)
                    }
                }
                Item {
                    anchors.fill: parent
                    visible: !row.header
                    Text {
                        id: timeText
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        width: 72
                        font.family: KitPalette.fontFamily
                        font.pixelSize: 12
                        color: KitPalette.onSurface
                        opacity: 0.7
                        text: row.time
                    }
                    Text {
                        id: titleText
                        anchors.left: timeText.right
                        anchors.right: amountRow.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        wrapMode: Text.Wrap
                        font.family: KitPalette.fontFamily
                        color: KitPalette.onSurface
                        text: row.title
                    }
                    Row {
                        id: amountRow
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        readonly property color tone: row.incoming ? "#4CAF50" : KitPalette.error
                        KitIcon { anchors.verticalCenter: parent.verticalCenter; glyph: row.incoming ? "\ue5db" : "\ue5d8"; size: 18; color: amountRow.tone }
                        Text {
                            objectName: "cardTransactionAmount_" + row.index
                            anchors.verticalCenter: parent.verticalCenter
                            font.family: KitPalette.fontFamily
                            font.bold: true
                            color: amountRow.tone
                            text: row.amount
                        }
                        Text { font.pixelSize: 11; color: amountRow.tone; text: row.currency }
                    }
                    SeparatorLine { anchors.bottom: parent.bottom; width: parent.width }
                }
            }
        }
    }

    DatePickerDialog {
        id: picker
        objectName: "periodDatePicker"
        property string field
        onPicked: date => page.controller.setPickedDate(picker.field, date)
        onClosed: page.controller.datePickerClosed()
    }
    Connections {
        // As a plain object: the lint of Qt 6.4 cannot follow the
        // controller's base class to QObject.
        target: page.controller as QtObject
        function onDatePickRequested(field, initial, first, last) {
            picker.field = field
            picker.openOn(initial, first, last)
        }
    }
}
