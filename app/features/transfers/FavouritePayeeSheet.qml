pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Transfers

// "Favorite list": the saved payees as radio rows under a search field,
// each with its bank chip (network payees) and a remove button.
Column {
    id: sheet

    property FavouritePayeeSheetController controller

    objectName: "favouritePayeeSheet"
    width: parent ? parent.width : 360
    spacing: 8

    // A payee's bank, as a pill after its name.
    component BankChip: Rectangle {
        property alias text: chipText.text
        implicitWidth: chipText.implicitWidth + 12
        implicitHeight: chipText.implicitHeight + 4
        radius: height / 2
        color: KitPalette.withAlpha(KitPalette.primary, 0.12)
        Text {
            id: chipText
            anchors.centerIn: parent
            font.family: KitPalette.fontFamily
            font.pixelSize: 11
            color: KitPalette.primary
        }
    }

    Label {
        width: sheet.width
        horizontalAlignment: Text.AlignHCenter
        font.family: KitPalette.fontFamily
        font.pixelSize: 18
        font.bold: true
        text: qsTr("Favorite list")
    }
    SearchField {
        objectName: "favouriteSearch"
        width: sheet.width
        onEdited: text => sheet.controller.query = text
    }
    Text {
        objectName: "favouriteSheetError"
        visible: text !== ""
        width: sheet.width
        wrapMode: Text.Wrap
        text: sheet.controller ? sheet.controller.errorText : ""
        color: KitPalette.error
        font.family: KitPalette.fontFamily
        font.pixelSize: 12
    }
    ListView {
        width: sheet.width
        height: 300
        clip: true
        model: sheet.controller ? sheet.controller.rows : []
        ScrollBar.vertical: ScrollBar {}
        delegate: RadioDelegate {
            id: row
            required property var modelData
            required property int index
            objectName: "favouriteRow_" + row.index
            width: ListView.view.width
            checked: sheet.controller.currentIndex === row.index
            // The text keeps the radio at the row's end; the content draws it.
            text: row.modelData.title
            // Room at the end for the radio and the remove button.
            readonly property real endRoom: (row.indicator ? row.indicator.width : 24) + 72
            leftPadding: row.mirrored ? row.endRoom : 16
            rightPadding: row.mirrored ? 16 : row.endRoom
            onClicked: sheet.controller.choose(row.index)
            ToolButton {
                objectName: "favouriteRemove_" + row.index
                anchors.right: parent.right
                anchors.rightMargin: (row.indicator ? row.indicator.width : 24) + 20
                anchors.verticalCenter: parent.verticalCenter
                enabled: !sheet.controller.busy
                font.family: "MaterialIcons"
                font.pixelSize: 20
                text: "\ue872"
                onClicked: sheet.controller.remove(row.index)
            }
            contentItem: RowLayout {
                spacing: 8
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    RowLayout {
                        spacing: 6
                        Text {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            elide: Text.ElideRight
                            text: row.modelData.title
                            font.family: KitPalette.fontFamily
                            font.pixelSize: 15
                            color: KitPalette.onSurface
                        }
                        BankChip {
                            visible: row.modelData.showChip && row.modelData.chip !== ""
                            text: row.modelData.chip
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        text: row.modelData.subtitle
                        font.family: KitPalette.fontFamily
                        font.pixelSize: 12
                        color: KitPalette.withAlpha(KitPalette.onSurface, 0.6)
                    }
                }
                // The style draws the radio inside the content's end: keep
                // the title and its bank chip clear of it.
                Item {
                    Layout.preferredWidth: (row.indicator ? row.indicator.width : 24) + row.spacing
                }
            }
        }
    }
}
