import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Auth
import Zivra.Ui

// The lock screen of a remembered session: the PIN, or only the logout when
// no PIN was ever set.
Item {
    id: screen

    property UnlockController controller

    AuthBackdrop { anchors.fill: parent }

    Connections {
        target: screen.controller
        function onFocusPinRequested() { cells.focusCells() }
        // The complete PIN leaves the cells before it is checked.
        function onReleaseFocusRequested() { screen.forceActiveFocus() }
    }

    BottomActionCard {
        centred: true
        width: screen.width
        anchors.bottom: parent.bottom

        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            font.bold: true
            font.pixelSize: 20
            text: qsTr("User Verification")
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: screen.controller && screen.controller.pinMissing
                  ? qsTr("You don't enter pin after first login!")
                  : qsTr("Please use your pin or any biometric method to login")
        }
        PinCodeField {
            id: cells
            objectName: "unlockCells"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: screen.controller !== null && !screen.controller.pinMissing
            obscured: true
            text: screen.controller ? screen.controller.code : ""
            onEdited: text => { if (screen.controller) screen.controller.code = text }
            Component.onCompleted: focusCells()
        }
        Label {
            objectName: "unlockError"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            visible: text !== ""
            color: KitPalette.error
            text: screen.controller ? screen.controller.pinError : ""
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4
            Label {
                anchors.verticalCenter: parent.verticalCenter
                visible: screen.controller !== null && !screen.controller.pinMissing
                text: qsTr("Forget the pin?")
            }
            // Only "click here" signs out; the words around it are plain text.
            KitButton {
                objectName: "logoutLink"
                flat: true
                text: qsTr("click here")
                font.capitalization: Font.MixedCase
                // Drawn as a link: it is the one part of the line that reacts.
                Material.foreground: KitPalette.primary
                font.underline: true
                onClicked: screen.controller.logout()
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("to logout")
            }
        }
    }
}
