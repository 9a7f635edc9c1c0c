pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Ui

// "Favorite details" after a paid bill: the nick name the subscriber is
// saved under. "Save" closes with the name once it is given; "Close" with
// nothing.
Rectangle {
    id: dialog

    required property OverlayEntry entry
    property bool tried: false
    readonly property bool nameMissing: nameField.text.trim() === ""

    objectName: "nickNameDialog"
    width: Math.min(420, (Window.width > 0 ? Window.width : 452) - 32)
    height: column.implicitHeight + 32
    radius: 12
    color: KitPalette.surface

    Column {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 8

        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 18
            font.bold: true
            text: qsTr("Favorite details")
        }
        Label { text: qsTr("Nick name"); color: KitPalette.primary; font.pixelSize: 12 }
        TextField {
            id: nameField
            objectName: "nickNameField"
            width: parent.width
            placeholderText: qsTr("Enter nick name here")
        }
        Label {
            visible: dialog.tried && dialog.nameMissing
            color: KitPalette.error
            font.pixelSize: 12
            text: qsTr("This field is required")
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            KitButton {
                objectName: "nickNameClose"
                flat: true
                text: qsTr("Close")
                onClicked: dialog.entry.close("")
            }
            AppButton {
                objectName: "nickNameSave"
                text: qsTr("Save")
                onClicked: {
                    dialog.tried = true
                    if (!dialog.nameMissing)
                        dialog.entry.close(nameField.text.trim())
                }
            }
        }
    }
}
