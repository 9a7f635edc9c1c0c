import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui
import Zivra.Home

// "Good Morning : name", until the customer closes it.
Item {
    id: bar

    required property HomeController controller

    function t(key) { return App.strings ? App.strings.tr(key) : key }

    visible: controller.greetingShown
    implicitHeight: visible ? box.height + 16 : 0

    Rectangle {
        id: box
        objectName: "greetingBar"
        x: 36
        y: 8
        width: bar.width - 36 - (LayoutRules.desktopSidePadding(bar.width, 36) ?? 36)
        height: 40
        radius: 12
        color: App.theme.primaryContainer
        Row {
            anchors.verticalCenter: parent.verticalCenter
            x: 16
            spacing: 16
            Label { font.family: "MaterialIcons"; font.pixelSize: 20; text: "\ue430" }
            Label {
                objectName: "greetingText"
                text: bar.t(bar.controller.greeting) + " : \u2022  " + bar.controller.firstName + "  \u2022"
            }
        }
        ToolButton {
            objectName: "greetingClose"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            font.family: "MaterialIcons"
            text: "\ue5cd"
            onClicked: bar.controller.closeGreeting()
        }
    }
}
