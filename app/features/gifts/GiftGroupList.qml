pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui
import Zivra.Gifts

// The groups as radio rows with their payee counts (at most 230 high), or
// the text that there is none yet.
Item {
    id: list

    required property GiftSendController controller
    property string prefix: "giftGroup_"
    signal chosen(int index)

    implicitHeight: rows.count > 0 ? Math.min(rows.contentHeight, 230) : none.implicitHeight

    Text {
        id: none
        visible: rows.count === 0
        width: list.width
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font.family: KitPalette.fontFamily
        color: KitPalette.onSurface
        text: qsTr("you do not have any group yet please add one")
    }
    ListView {
        id: rows
        anchors.fill: parent
        clip: true
        model: list.controller.groups
        delegate: RadioDelegate {
            id: row
            required property var modelData
            required property int index
            objectName: list.prefix + row.index
            width: ListView.view.width
            checked: row.index === list.controller.groupIndex
            text: row.modelData.name
            onClicked: list.chosen(row.index)
            Pill {
                // Beside the radio, which sits at the row's end.
                anchors.right: parent.right
                anchors.rightMargin: row.rightPadding + (row.indicator ? row.indicator.width : 0) + 12
                anchors.verticalCenter: parent.verticalCenter
                Text { text: String(row.modelData.count); font.pixelSize: 12; color: KitPalette.onPrimary }
            }
        }
    }
}
