pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui
import Zivra.Bills

// "Favorite list": the saved subscribers of the service as radio rows, a
// search above them and a bin on each but "My number".
Column {
    id: sheet

    required property FavouriteBillersModel favourites

    objectName: "favouriteBillersSheet"
    width: parent ? parent.width : 360
    height: 300 + title.height + 8
    spacing: 8

    Label {
        id: title
        width: sheet.width
        topPadding: 8
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 18
        font.bold: true
        text: qsTr("Favorite list")
    }
    SearchField {
        objectName: "favouriteBillersSearch"
        width: sheet.width
        onEdited: text => sheet.favourites.search(text)
    }
    ListView {
        id: list
        objectName: "favouriteBillersList"
        width: sheet.width
        height: 300 - 56
        clip: true
        model: sheet.favourites
        // Shown whenever there is more to scroll to.
        ScrollBar.vertical: ScrollBar { policy: list.contentHeight > list.height + 1 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }
        delegate: ItemDelegate {
            id: row
            required property int index
            required property string title
            required property string subtitle
            required property bool deletable
            required property bool selected
            objectName: "favouriteBiller_" + row.index
            width: ListView.view.width
            onClicked: sheet.favourites.choose(row.index)
            contentItem: RowLayout {
                spacing: 8
                RadioButton {
                    checked: row.selected
                    onClicked: sheet.favourites.choose(row.index)
                }
                Column {
                    Layout.fillWidth: true
                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        text: row.title
                    }
                    Label {
                        visible: row.subtitle !== ""
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        color: KitPalette.onSurfaceVariant
                        text: row.subtitle
                    }
                }
                ToolButton {
                    objectName: "favouriteBillerDelete_" + row.index
                    visible: row.deletable
                    contentItem: KitIcon { glyph: "\ue872"; color: KitPalette.error }
                    onClicked: sheet.favourites.remove(row.index)
                }
            }
            SeparatorLine {
                anchors.bottom: parent.bottom
                width: parent.width
            }
        }
    }
}
