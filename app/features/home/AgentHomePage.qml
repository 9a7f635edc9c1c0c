pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Home

// "/app/agent/:id": the agent's branded page with its offers and services.
Page {
    id: page

    property RouteRecord route
    required property SubHomeController controller
    property bool standalone

    background: Rectangle {
        gradient: Gradient {
            GradientStop { position: 0; color: "#4A148C" }
            GradientStop { position: 1; color: "#7B1FA2" }
        }
    }

    header: KitToolBar {
        Material.background: "#4A148C"
        Material.foreground: "white"
        ToolButton {
            objectName: "backButton"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            font.family: "MaterialIcons"
            font.pixelSize: 24
            text: "\ue5c4"
            onClicked: App.router.back()
        }
        Label {
            objectName: "agentTitle"
            anchors.centerIn: parent
            font.pixelSize: 20
            font.bold: true
            text: "Ostra"
        }
        ToolButton {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            font.family: "MaterialIcons"
            font.pixelSize: 24
            text: "\ue7fd"
            onClicked: App.router.push("/app/profile")
        }
    }

    PageStateView {
        anchors.fill: parent
        // Texts on the agent's purple.
        Material.foreground: "white"
        pageState: page.controller ? page.controller.status : PageState.Loading
        online: App.controller.networkStatus
        onRetry: page.controller.reloadPage(false, true)
        content: Column {
            ListView {
                width: parent.width
                height: page.controller && page.controller.offers.count > 0 ? 200 : 0
                orientation: ListView.Horizontal
                model: page.controller ? page.controller.offers : null
                delegate: Rectangle {
                    id: offer
                    required property string title
                    width: 320
                    height: 180
                    radius: 16
                    color: "#33FFFFFF"
                    Label { anchors.centerIn: parent; color: "white"; font.bold: true; text: offer.title }
                }
            }
            SubHomeSections {
                width: parent.width
                height: page.height - y
                controller: page.controller
                agent: true
            }
        }
    }
}
