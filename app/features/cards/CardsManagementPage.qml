pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Cards

// "/app/virtualCards": the customer's virtual cards, the centred card's
// status switch and its operations.
Page {
    id: page

    property RouteRecord route
    required property VirtualCardController controller
    property bool standalone

    objectName: "cardsManagementPage"
    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        Row {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            ToolButton {
                objectName: "cardsBackButton"
                contentItem: KitIcon {
                    glyph: "\ue5c4"
                    color: KitPalette.onSurface
                    mirrored: page.LayoutMirroring.enabled
                }
                onClicked: if (!App.popups.popupOpen) App.router.back()
            }
            Label { anchors.verticalCenter: parent.verticalCenter; font.pixelSize: 20; text: qsTr("Cards Management") }
        }
    }

    PageStateView {
        anchors.fill: parent
        pageState: page.controller.pageState
        online: App.controller.networkStatus
        errorText: page.controller.errorText
        emptyText: "You don't have any card! You can add card manually or issue new one"
        retryOnError: true
        onRetry: page.controller.load()
        content: Flickable {
            objectName: "cardsContent"
            clip: true
            contentWidth: width
            contentHeight: column.implicitHeight + 24
            Column {
                id: column
                width: parent.width
                topPadding: 12
                spacing: 12
                CardCarousel {
                    width: column.width
                    controller: page.controller
                    windowWidth: page.width
                    windowHeight: page.height
                }
                Pane {
                    objectName: "cardStatusTile"
                    visible: page.controller.showsStatus
                    x: 28
                    width: column.width - 56
                    padding: 12
                    Material.background: KitPalette.surface
                    Material.elevation: 1
                    RowLayout {
                        anchors.fill: parent
                        spacing: 12
                        KitIcon { glyph: "\ue897"; color: KitPalette.primary }
                        Column {
                            Layout.fillWidth: true
                            Label { width: parent.width; font.bold: true; elide: Text.ElideRight; text: qsTr("Card status") }
                            Label {
                                width: parent.width
                                wrapMode: Text.Wrap
                                opacity: 0.7
                                text: qsTr("You can change the status of card")
                            }
                        }
                        BusyIndicator {
                            visible: page.controller.detailsLoading
                            running: visible
                            Layout.preferredWidth: 32
                            Layout.preferredHeight: 32
                        }
                        Switch {
                            id: statusSwitch
                            objectName: "cardStatusSwitch"
                            visible: !page.controller.detailsLoading
                            checked: page.controller.unblocked
                            onToggled: page.controller.setCardStatus(statusSwitch.checked)
                            // Track and knob as plain shapes: software rendering leaves the
                            // style's knob (on a shadow layer) blank.
                            indicator: Rectangle {
                                implicitWidth: 44
                                implicitHeight: 24
                                x: statusSwitch.mirrored ? statusSwitch.leftPadding
                                                         : statusSwitch.width - width - statusSwitch.rightPadding
                                y: statusSwitch.topPadding + (statusSwitch.availableHeight - height) / 2
                                radius: height / 2
                                color: statusSwitch.checked ? KitPalette.primary : "transparent"
                                border.width: statusSwitch.checked ? 0 : 2
                                border.color: KitPalette.outline
                                Rectangle {
                                    width: statusSwitch.checked ? 16 : 12
                                    height: width
                                    radius: width / 2
                                    anchors.verticalCenter: parent.verticalCenter
                                    x: (statusSwitch.checked !== statusSwitch.mirrored) ? parent.width - width - 4 : 4
                                    color: statusSwitch.checked ? KitPalette.onPrimary : KitPalette.outline
                                }
                            }
                        }
                    }
                }
                CardActionsBar {
                    objectName: "cardActionsBar"
                    x: 28
                    width: column.width - 56
                    controller: page.controller
                }
            }
        }
    }

    // The empty page offers the add-card choice at once.
    AppButton {
        objectName: "cardsEmptyManually"
        visible: page.controller.pageState === PageState.Empty
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.verticalCenter
        anchors.topMargin: 40
        text: qsTr("Manually").toUpperCase()
        onClicked: page.controller.showAddCardDialog()
    }

    Rectangle {
        objectName: "addCardButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        width: 56
        height: 56
        radius: 28
        color: KitPalette.primary
        KitIcon { anchors.centerIn: parent; glyph: "\ue145"; color: KitPalette.onPrimary }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: page.controller.showAddCardChoice()
        }
    }
}
