import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Accounts

// The nickname dialog's form: one field and "Save"; an empty name is sent too.
ColumnLayout {
    id: form

    required property AccountDetailsController controller
    required property string nickname

    objectName: "nicknameForm"
    implicitWidth: 320
    spacing: 12

    Label {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 18
        text: qsTr("Account nick name details")
        wrapMode: Text.Wrap
    }
    TextField {
        id: field
        objectName: "nicknameField"
        Layout.fillWidth: true
        placeholderText: qsTr("Nick name")
        text: form.nickname
        inputMethodHints: Qt.ImhNone
        onAccepted: form.controller.saveNickname(field.text)
    }
    AppButton {
        objectName: "nicknameSave"
        Layout.alignment: Qt.AlignHCenter
        text: qsTr("Save")
        onClicked: form.controller.saveNickname(field.text)
    }
}
