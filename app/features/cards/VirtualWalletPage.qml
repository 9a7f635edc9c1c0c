pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Cards

// "/app/wallet/virtual/:id/:type": a goal wallet's picture, name, goal and
// the quantity saved so far, in one currency; a gold wallet in gold.
Page {
    id: page

    property RouteRecord route
    required property VirtualWalletController controller
    property bool standalone
    readonly property color accent: page.controller.accentColor !== "" ? page.controller.accentColor : KitPalette.primary

    component FieldError: Text {
        visible: text !== ""
        color: KitPalette.error
        font.pixelSize: 12
    }

    objectName: "virtualWalletPage"
    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: page.controller.gold ? "#B8860B" : KitPalette.surface
        Material.foreground: page.controller.gold ? "white" : KitPalette.onSurface
        Row {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            ToolButton {
                objectName: "virtualWalletBackButton"
                contentItem: KitIcon {
                    glyph: "\ue5c4"
                    color: page.controller.gold ? "white" : KitPalette.onSurface
                    mirrored: page.LayoutMirroring.enabled
                }
                onClicked: if (!App.popups.popupOpen) App.router.back()
            }
            Label { objectName: "virtualWalletTitle"; anchors.verticalCenter: parent.verticalCenter; font.pixelSize: 20; text: qsTr("Virtual Wallet") }
        }
    }

    PageStateView {
        anchors.fill: parent
        anchors.leftMargin: LayoutRules.desktopSidePadding(page.width, 0)
        anchors.rightMargin: LayoutRules.desktopSidePadding(page.width, 0)
        pageState: page.controller.pageState
        online: App.controller.networkStatus
        emptyText: qsTr("No data available right now!")
        onRetry: page.controller.loadVirtualWallet()
        content: Flickable {
            contentHeight: editor.implicitHeight + 32
            clip: true
            ColumnLayout {
                id: editor
                // Centred in either direction: margins do not mirror.
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top
                anchors.topMargin: 16
                width: Math.min(parent.width - 32, 480)
                spacing: 12

                Item {
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: 150
                    implicitHeight: 150
                    Rectangle {
                        objectName: "walletAvatar"
                        anchors.fill: parent
                        radius: width / 2
                        color: page.controller.avatarGlyph !== "" ? page.controller.avatarTint
                                                                  : KitPalette.withAlpha(page.accent, 0.2)
                        KitIcon {
                            anchors.centerIn: parent
                            size: 72
                            glyph: page.controller.avatarGlyph !== "" ? page.controller.avatarGlyph : KitIcons.walletPicture
                            color: page.controller.avatarGlyph !== "" ? "white" : page.accent
                        }
                        TapHandler { onTapped: page.controller.showWalletIconPicker() }
                    }
                    Rectangle {
                        anchors.top: parent.top
                        anchors.right: parent.right
                        anchors.margins: 8
                        width: 28
                        height: 28
                        radius: 14
                        color: page.accent
                        KitIcon { anchors.centerIn: parent; size: 16; glyph: "\ue3c9"; color: "white" }
                    }
                }

                KitTextField {
                    id: nameField
                    objectName: "walletNameField"
                    Layout.fillWidth: true
                    placeholderText: qsTr("Name")
                    text: page.controller.name
                    onTextEdited: page.controller.name = nameField.text
                }
                FieldError { text: qsTr(page.controller.errors[0] ?? "") }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    KitTextField {
                        id: goalField
                        objectName: "walletGoalField"
                        Layout.fillWidth: true
                        placeholderText: qsTr("Goal")
                        inputMethodHints: Qt.ImhDigitsOnly
                        text: page.controller.goalText
                        onTextEdited: page.controller.goalText = goalField.text
                    }
                    AppDropdown {
                        objectName: "walletCurrencyDropdown"
                        Layout.preferredWidth: 180
                        label: qsTr("Currency")
                        items: page.controller.currencyRows
                        value: page.controller.currencyCode
                        onPicked: value => {
                            goalField.focus = false
                            page.controller.chooseCurrencyCode(value)
                        }
                    }
                }
                FieldError { text: qsTr(page.controller.errors[1] ?? "") }
                KitTextField {
                    id: quantityField
                    objectName: "walletQuantityField"
                    Layout.fillWidth: true
                    placeholderText: page.controller.quantityLabel
                    inputMethodHints: Qt.ImhDigitsOnly
                    text: page.controller.quantityText
                    onTextEdited: page.controller.quantityText = quantityField.text
                }
                FieldError { text: qsTr(page.controller.errors[2] ?? "") }
                RowLayout {
                    Layout.fillWidth: true
                    AppButton {
                        objectName: "walletDeleteButton"
                        visible: page.controller.deletable
                        backgroundColor: KitPalette.error
                        textColor: "white"
                        text: qsTr("Delete")
                        onClicked: page.controller.confirmWalletDeletion()
                    }
                    Item { Layout.fillWidth: true }
                    AppButton {
                        objectName: "walletSaveButton"
                        backgroundColor: page.accent
                        text: qsTr("Save")
                        onClicked: page.controller.saveVirtualWallet()
                    }
                }
            }
        }
    }
}
