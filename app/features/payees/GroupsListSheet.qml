pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Payees
import Zivra.Ui

// "Groups list": the groups as radio rows with their payee counts.
Column {
    id: sheet

    required property PayeeGroupsController controller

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
        model: sheet.controller.chooserGroups
        ScrollBar.vertical: ScrollBar {}
        delegate: RadioDelegate {
            id: row
            required property int index
            required property string name
            required property int count
            objectName: "groupRow_" + row.index
            width: ListView.view.width
            checked: sheet.controller.chooserIndex === row.index
            text: row.name
            onClicked: sheet.controller.chooseRow(row.index)
            // Name, count and the radio side by side: a count laid over the
            // row sat on the radio and hid both.
            contentItem: RowLayout {
                spacing: 8
                Label {
                    objectName: "groupRowName_" + row.index
                    Layout.fillWidth: true
                    text: row.text
                    font: row.font
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    verticalAlignment: Text.AlignVCenter
                }
                Rectangle {
                    objectName: "groupRowCount_" + row.index
                    Layout.alignment: Qt.AlignVCenter
                    // The count's own width, read from the child (an id would make it immediate).
                    Layout.preferredWidth: Math.max(24, childrenRect.width + 10)
                    Layout.preferredHeight: 24
                    radius: 12
                    color: KitPalette.primary
                    Text {
                        anchors.centerIn: parent
                        text: row.count
                        color: KitPalette.onPrimary
                        font.pixelSize: 12
                    }
                }
                // Room for the radio, which the delegate draws at the row's end.
                Item { Layout.preferredWidth: row.indicator ? row.indicator.width : 0 }
            }
        }
    }
}
