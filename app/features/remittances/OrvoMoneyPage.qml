pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Remittances

// "/app/transfer/orvoMoney": sending through the Orvo network, and the
// transfers sent so far.
Page {
    id: page

    property RouteRecord route
    required property OrvoMoneyPageController controller
    property bool standalone

    objectName: "orvoMoneyPage"
    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        RowLayout {
            anchors.fill: parent
            spacing: 8
            ToolButton {
                id: backButton
                objectName: "backButton"
                font.family: "MaterialIcons"
                font.pixelSize: 24
                text: "\ue5c4"
                // The arrow points toward the start side in either direction.
                transform: Scale { origin.x: backButton.width / 2; xScale: backButton.mirrored ? -1 : 1 }
                onClicked: if (!App.popups.popupOpen) App.router.back()
            }
            Label {
                objectName: "orvoTitle"
                Layout.fillWidth: true
                font.pixelSize: 20
                elide: Text.ElideRight
                text: qsTr("Through orvo money network")
            }
            ToolButton {
                objectName: "orvoSearchButton"
                visible: page.controller.tabIndex === 1
                font.family: "MaterialIcons"
                font.pixelSize: 24
                text: page.controller.searchOpen ? "\ue5cd" : "\ue8b6"
                onClicked: page.controller.searchOpen = !page.controller.searchOpen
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
                objectName: "orvoSendTab"
                text: qsTr("Send Money")
                onClicked: page.controller.tabIndex = 0
            }
            TabButton {
                objectName: "orvoHistoryTab"
                text: qsTr("History")
                onClicked: page.controller.tabIndex = 1
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: Math.min(page.controller.tabIndex, 1)
            // A tab is made the first time it shows and kept while the page is open.
            KeepAliveView {
                current: page.controller.tabIndex === 0
                content: OrvoSendForm { controller: page.controller.send }
            }
            KeepAliveView {
                current: page.controller.tabIndex === 1
                content: OrvoHistoryView {
                    pageController: page.controller
                    list: page.controller.history
                }
            }
        }
    }
}
