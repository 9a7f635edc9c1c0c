pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui

// The search box above a list. Screens that search on the server set
// searchable and clearable; screens that filter a loaded list only listen to
// edited().
FadeInView {
    id: search

    property alias text: field.text
    property bool searchable: false
    property bool clearable: false
    property bool autofocus: false
    signal searchRequested()
    signal cleared()
    signal edited(string text)

    duration: 300
    implicitHeight: column.implicitHeight
    implicitWidth: 320

    Column {
        id: column
        width: parent.width

        Rectangle { width: parent.width; height: 1; color: KitPalette.divider }
        Rectangle {
            width: parent.width
            height: row.implicitHeight
            color: KitPalette.card

            RowLayout {
                id: row
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 0

                TextField {
                    id: field
                    Layout.fillWidth: true
                    focus: search.autofocus
                    placeholderText: (qsTr("Search.."))
                    leftPadding: 16
                    rightPadding: 16
                    topPadding: 14
                    bottomPadding: 14
                    font.family: KitPalette.fontFamily
                    color: KitPalette.onSurface
                    background: null
                    onTextEdited: search.edited(field.text)
                    onAccepted: if (search.searchable) search.searchRequested()
                }
                ToolButton {
                    visible: search.clearable
                    contentItem: KitIcon { glyph: "\ue5cd" }
                    onClicked: search.cleared()
                }
                AbstractButton {
                    id: searchButton
                    visible: search.searchable
                    Layout.minimumWidth: 80
                    Layout.preferredHeight: 34
                    Layout.rightMargin: 8
                    Layout.leftMargin: 8
                    leftPadding: 8
                    rightPadding: 8
                    text: (qsTr("Search..").replace(/\./g, ""))
                    onClicked: search.searchRequested()
                    contentItem: Text {
                        text: searchButton.text
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.family: KitPalette.fontFamily
                        color: KitPalette.onPrimary
                    }
                    background: Rectangle {
                        radius: 4
                        color: searchButton.down ? KitPalette.withAlpha(KitPalette.primaryDark, 0.7) : KitPalette.primaryDark
                    }
                }
            }
        }
        Rectangle { width: parent.width; height: 1; color: KitPalette.divider }
    }
}
