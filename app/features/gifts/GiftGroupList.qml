pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui
import Zivra.Gifts

// The groups as radio rows with their payee counts, or the text that there
// is none yet. The box is at most 230 high and holds whole rows only: the
// rest are reached by scrolling, and the list comes to rest on a row.
Item {
    id: list

    required property GiftSendController controller
    property string prefix: "giftGroup_"
    property string rowsName: "giftGroupRows"
    signal chosen(int index)

    implicitHeight: rows.count > 0 ? LayoutRules.wholeRowsHeight(rows.contentHeight, rows.contentHeight / rows.count, 230)
                                   : none.implicitHeight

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
        objectName: list.rowsName
        anchors.fill: parent
        clip: true
        interactive: contentHeight > height
        snapMode: ListView.SnapToItem
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { id: bar; policy: rows.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }
        model: list.controller.groups
        delegate: RadioDelegate {
            id: row
            required property var modelData
            required property int index
            objectName: list.prefix + row.index
            // Clear of the scroll bar, which stands at the list's end side.
            width: ListView.view.width - (rows.interactive ? bar.width : 0)
            x: rows.interactive && rows.effectiveLayoutDirection === Qt.RightToLeft ? bar.width : 0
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
