pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Remittances

// "/app/agent/deposit": paying into a partner agent's customer account,
// and the deposits made so far.
Page {
    id: page

    property RouteRecord route
    required property AgentDepositPageController controller
    property bool standalone

    objectName: "agentDepositPage"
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
                transform: Scale { origin.x: backButton.width / 2; xScale: backButton.mirrored ? -1 : 1 }
                onClicked: if (!App.popups.popupOpen) App.router.back()
            }
            Label {
                objectName: "agentDepositTitle"
                Layout.fillWidth: true
                font.pixelSize: 20
                elide: Text.ElideRight
                text: qsTr("Deposit to account")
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
                objectName: "agentDepositTab"
                text: qsTr("Deposit")
                onClicked: page.controller.tabIndex = 0
            }
            TabButton {
                objectName: "agentDepositHistoryTab"
                text: qsTr("History")
                onClicked: page.controller.tabIndex = 1
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: Math.min(page.controller.tabIndex, 1)
            KeepAliveView {
                current: page.controller.tabIndex === 0
                content: AgentDepositForm { controller: page.controller.form }
            }
            KeepAliveView {
                current: page.controller.tabIndex === 1
                content: AgentDepositHistoryView {
                    pageController: page.controller
                    list: page.controller.history
                }
            }
        }
    }
}
