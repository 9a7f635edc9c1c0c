pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Transfers

// "/app/instruction", "Repeat Transfer": "Add" sets up a standing
// instruction, "History" lists the active ones.
Page {
    id: page

    property RouteRecord route
    required property StandingInstructionsPageController controller
    property bool standalone

    objectName: "standingInstructionsPage"
    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        ControllerPageHeader {
            anchors.fill: parent
            title: qsTr("Repeat Transfer")
            onBack: App.router.back()
        }
    }

    StackLayout {
        anchors.fill: parent
        currentIndex: page.controller.tabIndex

        ComponentHost {
            fillsWidth: true
            fillsHeight: true
            active: page.controller.tabIndex === 0
            sourceComponent: StandingInstructionForm {
                controller: page.controller.form
            }
        }
        ComponentHost {
            fillsWidth: true
            fillsHeight: true
            active: page.controller.tabIndex === 1
            sourceComponent: InstructionHistoryView {
                pageController: page.controller
                list: page.controller.history
            }
        }
    }

    footer: Rectangle {
        implicitHeight: tabs.implicitHeight + 16
        color: KitPalette.surface
        Rectangle { width: parent.width; height: 1; color: Qt.rgba(0, 0, 0, 0.3) }
        TabBar {
            id: tabs
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            currentIndex: page.controller.tabIndex
            TabButton {
                objectName: "instructionAddTab"
                text: qsTr("Add")
                onClicked: page.controller.tabIndex = 0
            }
            TabButton {
                objectName: "instructionHistoryTab"
                text: qsTr("History")
                onClicked: page.controller.tabIndex = 1
            }
        }
    }
}
