pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Bills

// "/app/business/oilPayment": the payment form on "Pay" and, on "History",
// the customer's past oil and gas payments.
Page {
    id: page

    property RouteRecord route
    required property OilPaymentPageController controller
    property bool standalone

    objectName: "oilPaymentPage"
    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        PageHeader {
            anchors.fill: parent
            title: qsTr("Oil Payment")
            route: page.route
            onBack: App.router.back()
            ToolButton {
                objectName: "oilSearchButton"
                visible: page.controller.tabIndex === 1
                font.family: "MaterialIcons"
                font.pixelSize: 24
                text: page.controller.searchVisible ? "\ue5cd" : "\ue8b6"
                onClicked: page.controller.setSearchVisible(!page.controller.searchVisible)
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TabBar {
            id: tabs
            objectName: "oilTabs"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(page.width - 32, 420)
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            currentIndex: page.controller.tabIndex
            TabButton {
                objectName: "oilPayTab"
                text: qsTr("Pay")
                onClicked: page.controller.tabIndex = 0
            }
            TabButton {
                objectName: "oilHistoryTab"
                text: qsTr("History")
                onClicked: page.controller.tabIndex = 1
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: page.controller.tabIndex

            OilPaymentForm {
                controller: page.controller.form
            }
            ComponentHost {
                fillsWidth: true
                fillsHeight: true
                active: page.controller.tabIndex === 1
                sourceComponent: OilHistoryView {
                    pageController: page.controller
                    list: page.controller.history
                }
            }
        }
    }
}
