pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Loans

// "/app/requests[/:type]": the "Request" tab's form and the "History"
// tab's earlier requests.
Page {
    id: page

    property RouteRecord route
    required property BankRequestsPageController controller
    property bool standalone

    objectName: "bankRequestsPage"
    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        ControllerPageHeader {
            anchors.fill: parent
            title: qsTr("Requests")
            onBack: if (!App.popups.popupOpen) App.router.back()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TabBar {
            id: tabs
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(page.width - 32, 420)
            Layout.topMargin: 8
            currentIndex: page.controller.tabIndex
            TabButton {
                objectName: "requestTab"
                text: qsTr("Request")
                onClicked: page.controller.tabIndex = 0
            }
            TabButton {
                objectName: "requestHistoryTab"
                text: qsTr("History")
                onClicked: page.controller.tabIndex = 1
            }
        }

        StackLayout {
            readonly property real side: LayoutRules.desktopSidePadding(page.width, 0) ?? 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: side
            Layout.rightMargin: side
            currentIndex: page.controller.tabIndex

            BankRequestForm {
                controller: page.controller.form
            }
            ComponentHost {
                fillsWidth: true
                fillsHeight: true
                active: page.controller.tabIndex === 1
                sourceComponent: ServiceRequestHistoryView {
                    pageController: page.controller
                    list: page.controller.history
                }
            }
        }
    }
}
