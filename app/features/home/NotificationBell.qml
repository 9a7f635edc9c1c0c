import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Home

// The bell with the unread count.
ToolButton {
    id: bell

    required property HomeController controller

    objectName: "notificationBell"
    visible: controller !== null && controller.notificationsEnabled === 1
    font.family: "MaterialIcons"
    font.pixelSize: 24
    text: controller && controller.notificationCount !== 0 ? "\ue7f7" : "\ue7f4"
    onClicked: controller.bellTapped()

    Rectangle {
        visible: bell.controller !== null && bell.controller.notificationCount > 0
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 6
        width: 14
        height: 14
        radius: 7
        color: "#F44336"
        Text {
            objectName: "notificationBellCount"
            anchors.centerIn: parent
            color: "white"
            font.pixelSize: 9
            fontSizeMode: Text.Fit
            width: 12
            height: 12
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: bell.controller ? String(bell.controller.notificationCount) : ""
        }
    }
}
