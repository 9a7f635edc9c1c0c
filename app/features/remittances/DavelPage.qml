pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Remittances

// "/app/davel": sending through the Davel network, receiving a Davel
// remittance and the history of both.
Page {
    id: page

    property RouteRecord route
    required property DavelPageController controller
    property bool standalone

    objectName: "davelPage"
    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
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
                    objectName: "davelTitle"
                    Layout.fillWidth: true
                    font.pixelSize: 20
                    elide: Text.ElideRight
                    text: qsTr("Davel")
                }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TabBar {
            id: tabs
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(page.width - 32, 520)
            Layout.topMargin: 8
            currentIndex: page.controller.tabIndex
            TabButton {
                objectName: "davelSendTab"
                text: qsTr("Send")
                onClicked: page.controller.tabIndex = 0
            }
            TabButton {
                objectName: "davelReceiveTab"
                text: qsTr("Receive")
                onClicked: page.controller.tabIndex = 1
            }
            TabButton {
                objectName: "davelHistoryTab"
                text: qsTr("History")
                onClicked: page.controller.tabIndex = 2
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: Math.min(page.controller.tabIndex, 2)

            // A tab is made the first time it shows and kept while the page is open.
            KeepAliveView {
                current: page.controller.tabIndex === 0
                content: DavelSendForm { controller: page.controller.send }
            }
            KeepAliveView {
                current: page.controller.tabIndex === 1
                content: DavelReceiveForm { controller: page.controller.receive }
            }
            KeepAliveView {
                current: page.controller.tabIndex === 2
                content: DavelHistoryView {
                    pageController: page.controller
                    list: page.controller.history
                }
            }
        }
    }
}
