import QtQuick
import QtQuick.Controls.Material

// The bell with the unread count; the page that shows it says what a tap
// opens.
ToolButton {
    id: bell

    property int count: 0
    signal tapped()

    objectName: "notificationBell"
    font.family: "MaterialIcons"
    font.pixelSize: 24
    text: bell.count !== 0 ? "\ue7f7" : "\ue7f4"
    onClicked: bell.tapped()

    Rectangle {
        visible: bell.count > 0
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
            text: String(bell.count)
        }
    }
}
