pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui
import Zivra.Bills

// "Bill Details": one table per bill entry of the inquiry, with "Select"
// on the entries whose counter is not the typed number (commercial
// electricity); the list scrolls inside the dialog.
Column {
    id: view

    required property ServiceDetailsController controller
    readonly property real windowHeight: Window.height > 0 ? Window.height : 720

    objectName: "billDetailsView"
    width: Math.min(420, (Window.width > 0 ? Window.width : 452) - 64)
    spacing: 12

    Label {
        width: view.width
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 18
        font.bold: true
        text: qsTr("Bill Details")
    }
    ListView {
        id: list
        objectName: "billEntriesList"
        width: view.width
        height: Math.min(contentHeight, view.controller.billDetailsHeight(view.windowHeight))
        clip: true
        model: view.controller.billEntries
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
        delegate: Rectangle {
            id: row
            required property int index
            required property string kind
            required property string label
            required property string value
            required property int entry
            required property bool selectable
            required property bool odd
            width: list.width - 12
            height: Math.max(cellRow.implicitHeight, 34) + 12
            color: row.kind === "header" ? KitPalette.primaryContainer
                 : row.odd ? KitPalette.surfaceVariant : KitPalette.surface
            Row {
                id: cellRow
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 16
                // Both cells start at the reading side, Latin values too.
                Label {
                    width: cellRow.width / 2
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.WordWrap
                    font.bold: row.kind === "header"
                    text: row.kind === "header" ? qsTr(row.label) + " " + row.value : qsTr(row.label)
                }
                Label {
                    visible: row.kind !== "header"
                    width: cellRow.width / 2
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.WordWrap
                    text: qsTr(row.value)
                }
                AppButton {
                    objectName: "billSelect_" + row.entry
                    visible: row.kind === "header" && row.selectable
                    width: 80
                    height: 34
                    text: qsTr("Select")
                    onClicked: view.controller.selectCounter(row.entry)
                }
            }
        }
    }
}
