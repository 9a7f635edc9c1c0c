pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Cards

// "/app/cardLess/:type": cash at an ATM without a card, ordered on the
// Withdraw tab, the orders so far on the History tab.
Page {
    id: page

    property RouteRecord route
    required property CardlessPageController controller
    property bool standalone

    objectName: "cardlessPage"
    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        Row {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            ToolButton {
                objectName: "cardlessBackButton"
                contentItem: KitIcon {
                    glyph: "\ue5c4"
                    color: KitPalette.onSurface
                    mirrored: page.LayoutMirroring.enabled
                }
                onClicked: if (!App.popups.popupOpen) App.router.back()
            }
            Label {
                objectName: "cardlessTitle"
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: 20
                text: page.controller.title
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TabBar {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(page.width - 32, 420)
            Layout.topMargin: 8
            currentIndex: page.controller.tabIndex
            TabButton {
                objectName: "cardlessWithdrawTab"
                text: qsTr("Withdraw")
                onClicked: page.controller.tabIndex = 0
            }
            TabButton {
                objectName: "cardlessHistoryTab"
                text: qsTr("History")
                onClicked: page.controller.tabIndex = 1
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: page.controller.tabIndex
            KeepAliveView {
                current: page.controller.tabIndex === 0
                content: CardlessForm {
                    controller: page.controller.form
                    standalone: false
                }
            }
            KeepAliveView {
                current: page.controller.tabIndex === 1
                content: CardlessHistoryList {
                    pageController: page.controller
                    list: page.controller.history
                }
            }
        }
    }
}
