pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Gold

// "/app/gold/withdraw/:account": order physical gold, and the account's
// orders by day.
Page {
    id: page

    property RouteRecord route
    required property GoldWithdrawPageController controller
    property bool standalone

    objectName: "goldWithdrawPage"
    background: Rectangle { color: KitPalette.background }
    Material.accent: "#B8860B"

    header: GoldTitleBar {
        title: qsTr("Gold withdraw")
        titleColor: "#1F1600"
        fill: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#FFD700" }
            GradientStop { position: 1; color: "#B8860B" }
        }
        onBack: App.router.back()
    }

    StackLayout {
        anchors.fill: parent
        currentIndex: page.controller.tabIndex
        GoldWithdrawalForm {
            controller: page.controller.form
        }
        ComponentHost {
            fillsWidth: true
            fillsHeight: true
            active: page.controller.tabIndex === 1
            sourceComponent: GoldOrderHistoryList {
                pageController: page.controller
                list: page.controller.history
            }
        }
    }

    footer: Rectangle {
        implicitHeight: tabs.implicitHeight + 16
        color: KitPalette.surface
        Rectangle { width: parent.width; height: 1; color: Qt.rgba(0, 0, 0, 0.2) }
        TabBar {
            id: tabs
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            currentIndex: page.controller.tabIndex
            TabButton {
                objectName: "goldWithdrawTab"
                text: qsTr("Withdraw")
                onClicked: page.controller.tabIndex = 0
            }
            TabButton {
                objectName: "goldOrdersTab"
                text: qsTr("History")
                onClicked: page.controller.tabIndex = 1
            }
        }
    }
}
