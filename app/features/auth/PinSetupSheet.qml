import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui
import Zivra.Auth

// The PIN set-up after a sign-in: no way out but a valid "Save".
Rectangle {
    id: sheet

    property SignInController controller

    color: Qt.rgba(0, 0, 0, 0.54)
    // Swallows every click behind the sheet.
    MouseArea { anchors.fill: parent }

    BottomActionCard {
        centred: true
        width: sheet.width
        anchors.bottom: parent.bottom

        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            font.bold: true
            font.pixelSize: 20
            text: qsTr("Setup PIN")
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("You need to setup PIN for quick login")
        }
        TextField {
            id: pinField
            objectName: "pinField"
            width: parent.width
            placeholderText: qsTr("Enter your new PIN here")
            echoMode: TextInput.Password
            maximumLength: 4
            inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhSensitiveData
            text: sheet.controller ? sheet.controller.pin : ""
            onTextEdited: sheet.controller.pin = text
        }
        Label {
            visible: text !== ""
            color: KitPalette.error
            text: sheet.controller ? qsTr(sheet.controller.pinError) : ""
        }
        TextField {
            id: confirmField
            objectName: "pinConfirmationField"
            width: parent.width
            placeholderText: qsTr("Enter pin again")
            echoMode: TextInput.Password
            maximumLength: 4
            inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhSensitiveData
            text: sheet.controller ? sheet.controller.pinConfirmation : ""
            onTextEdited: sheet.controller.pinConfirmation = text
        }
        Label {
            visible: text !== ""
            color: KitPalette.error
            text: sheet.controller ? qsTr(sheet.controller.pinConfirmationError) : ""
        }
        AppButton {
            objectName: "savePinButton"
            width: parent.width
            text: qsTr("Save")
            onClicked: sheet.controller.savePin()
        }
    }
}
