pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Cards

// "/app/cards/details/:cardKey": one card's face and its services.
Page {
    id: page

    property RouteRecord route
    required property CardServicesController controller
    property bool standalone

    objectName: "cardServicesPage"
    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        Row {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            ToolButton {
                objectName: "cardServicesBackButton"
                contentItem: KitIcon {
                    glyph: "\ue5c4"
                    color: KitPalette.onSurface
                    mirrored: page.LayoutMirroring.enabled
                }
                onClicked: if (!App.popups.popupOpen) App.router.back()
            }
            Label { anchors.verticalCenter: parent.verticalCenter; font.pixelSize: 20; text: qsTr("Card services") }
        }
    }

    PageStateView {
        anchors.fill: parent
        pageState: page.controller.pageState
        online: App.controller.networkStatus
        onRetry: page.controller.loadCardServices()
        content: Flickable {
            id: list
            objectName: "cardServicesList"
            readonly property real side: LayoutRules.desktopSidePadding(page.width, 16)
            clip: true
            contentWidth: width
            contentHeight: column.implicitHeight + 32
            Column {
                id: column
                x: list.side
                y: 16
                width: list.width - 2 * list.side
                spacing: 8
                Repeater {
                    model: page.controller.card
                    delegate: Item {
                        id: cardSlot
                        required property var model
                        required property int index
                        width: column.width
                        height: CardLayout.carouselHeight(page.width, page.height) + 16
                        ProgressBorderCard {
                            anchors.horizontalCenter: parent.horizontalCenter
                            y: 4
                            width: Math.min(parent.width - 24, 520)
                            height: CardLayout.carouselHeight(page.width, page.height)
                            radius: 14
                            progress: page.controller.revealCountdown.progress
                            CardFaceView {
                                width: parent.width
                                height: parent.height
                                index: cardSlot.index
                                number: cardSlot.model.number
                                holder: cardSlot.model.holder
                                expiry: cardSlot.model.expiry
                                cvv: cardSlot.model.cvv
                                hasExpiry: cardSlot.model.hasExpiry
                                hasCvv: cardSlot.model.hasCvv
                                balance: cardSlot.model.balance
                                currency: cardSlot.model.currency
                                showsBalance: cardSlot.model.showsBalance
                                balanceLoading: cardSlot.model.balanceLoading
                                hidden: cardSlot.model.hidden
                                virtualCard: cardSlot.model.virtualCard
                                classification: cardSlot.model.classification
                                deletable: false
                                cardType: cardSlot.model.cardType
                                statusName: cardSlot.model.statusName
                                product: cardSlot.model.product
                                provider: cardSlot.model.provider
                                onRevealToggled: page.controller.toggleReveal()
                            }
                        }
                    }
                }
                Repeater {
                    model: page.controller.services
                    delegate: ItemDelegate {
                        id: row
                        required property int index
                        required property string title
                        required property string description
                        required property string glyph
                        objectName: "cardService_" + row.index
                        width: column.width
                        contentItem: Row {
                            spacing: 16
                            KitIcon { anchors.verticalCenter: parent.verticalCenter; glyph: row.glyph; color: KitPalette.primary }
                            Column {
                                anchors.verticalCenter: parent.verticalCenter
                                width: row.width - 72
                                Label { width: parent.width; font.bold: true; elide: Text.ElideRight; text: qsTr(row.title) }
                                Label { width: parent.width; opacity: 0.7; wrapMode: Text.Wrap; text: qsTr(row.description) }
                            }
                        }
                        onClicked: page.controller.openService(row.index)
                    }
                }
            }
        }
    }

    DatePickerDialog {
        id: picker
        objectName: "statementDatePicker"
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
