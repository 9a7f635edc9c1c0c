pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Transfers

// "/app/transfer/:type[/:code]": the form of the route's kind and, on the
// second tab, the history of the customer's transfers of that kind.
Page {
    id: page

    property RouteRecord route
    required property TransferPageController controller
    property bool standalone

    objectName: "transferPage"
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
                onClicked: App.router.back()
            }
            Label {
                objectName: "transferTitle"
                Layout.fillWidth: true
                font.pixelSize: 20
                elide: Text.ElideRight
                text: page.controller.title
            }
            ToolButton {
                objectName: "historySearchButton"
                visible: page.controller.tabIndex === 1
                font.family: "MaterialIcons"
                font.pixelSize: 24
                text: page.controller.searchVisible ? "\ue5cd" : "\ue8b6"
                onClicked: page.controller.setSearchVisible(!page.controller.searchVisible)
            }
        }
    }

    StackLayout {
        anchors.fill: parent
        currentIndex: page.controller.tabIndex

        ComponentHost {
            fillsWidth: true
            fillsHeight: true
            active: page.controller.tabIndex === 0
            sourceComponent: page.controller.selfForm ? selfForm
                             : page.controller.domesticForm ? domesticForm
                             : page.controller.internalForm ? internalForm
                             : page.controller.purchases ? purchases : unavailable
        }
        ComponentHost {
            fillsWidth: true
            fillsHeight: true
            active: page.controller.tabIndex === 1
            sourceComponent: TransferHistoryView {
                pageController: page.controller
                list: page.controller.history
            }
        }
    }

    Component {
        id: internalForm
        InternalTransferForm {
            controller: page.controller.internalForm
        }
    }
    Component {
        id: selfForm
        SelfTransferForm {
            controller: page.controller.selfForm
        }
    }
    Component {
        id: domesticForm
        DomesticTransferForm {
            controller: page.controller.domesticForm
        }
    }
    Component {
        id: purchases
        // The home's view of the purchase services, given with its controller.
        Loader {
            Component.onCompleted: setSource(page.controller.purchasesView, { controller: page.controller.purchases })
        }
    }
    Component {
        id: unavailable
        Item {
            Text {
                anchors.centerIn: parent
                width: parent.width - 32
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font.family: KitPalette.fontFamily
                color: KitPalette.onSurface
                text: qsTr("No data available right now!")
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
                objectName: "transferTab"
                text: qsTr("Transfer")
                onClicked: page.controller.tabIndex = 0
            }
            TabButton {
                objectName: "historyTab"
                text: qsTr("History")
                onClicked: page.controller.tabIndex = 1
            }
        }
    }
}
