pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Payees

// "Groups list": the groups as radio rows with their payee counts.
Column {
    id: sheet

    property PayeeGroupsController controller

    objectName: "groupsListSheet"
    width: parent ? parent.width : 360
    spacing: 8

    Label {
        width: sheet.width
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 18
        font.bold: true
        text: qsTr("Groups list")
    }
    ListView {
        width: sheet.width
        height: 300
        clip: true
        model: sheet.controller ? sheet.controller.chooserGroups : []
        ScrollBar.vertical: ScrollBar {}
        delegate: RadioDelegate {
            id: row
            required property var modelData
            required property int index
            objectName: "groupRow_" + row.index
            width: ListView.view.width
            checked: sheet.controller.chooserIndex === row.index
            text: row.modelData.name
            onClicked: sheet.controller.chooseRow(row.index)
            Rectangle {
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(24, count.implicitWidth + 10)
                height: 24
                radius: 12
                color: App.theme.primary
                Text { id: count; anchors.centerIn: parent; text: row.modelData.count; color: App.theme.onPrimary; font.pixelSize: 12 }
            }
        }
    }
}
