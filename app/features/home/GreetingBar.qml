import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui
import Zivra.Home

// "Good Morning : name", until the customer closes it.
Item {
    id: bar

    required property HomeController controller

    visible: controller !== null && controller.greetingShown
    implicitHeight: visible ? box.height + 16 : 0

    Rectangle {
        id: box
        objectName: "greetingBar"
        readonly property real endPadding: LayoutRules.desktopSidePadding(bar.width, 36) ?? 36
        x: bar.LayoutMirroring.enabled ? endPadding : 36
        y: 8
        width: bar.width - 36 - endPadding
        height: 40
        radius: 12
        color: KitPalette.primaryContainer
        Row {
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 16
            spacing: 0
            Label { anchors.verticalCenter: parent.verticalCenter; font.family: "MaterialIcons"; font.pixelSize: 20; text: "\ue430" }
            Item { width: 16; height: 1 }
            // The greeting word, then the name between two small waving hands.
            Label {
                objectName: "greetingText"
                anchors.verticalCenter: parent.verticalCenter
                text: bar.controller ? qsTr(bar.controller.greeting) + " : " : ""
            }
            Label { anchors.verticalCenter: parent.verticalCenter; font.family: "MaterialIcons"; font.pixelSize: 18; text: "\ue766" }
            Label {
                objectName: "greetingName"
                anchors.verticalCenter: parent.verticalCenter
                text: bar.controller ? "  " + bar.controller.firstName + "  " : ""
            }
            Label { anchors.verticalCenter: parent.verticalCenter; font.family: "MaterialIcons"; font.pixelSize: 18; text: "\ue766" }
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
