import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui
import Zivra.Flow

// A button that opens a field for a pasted link or code, with "Continue":
// the scanner's stand-in on a desktop.
Item {
    id: entry

    implicitWidth: openButton.implicitWidth
    implicitHeight: openButton.implicitHeight

    PasteCodeController { id: paste }

    AppButton {
        id: openButton
        objectName: "pasteCodeButton"
        anchors.fill: parent
        text: qsTr("Paste a link or code")
        onClicked: paste.show()
    }

    Popup {
        id: sheet
        objectName: "pasteCodeSheet"
        parent: Overlay.overlay
        modal: true
        focus: true
        visible: paste.open
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onClosed: paste.cancel()
        // Continue hands the code on and what it opens (a dialog, a prompt,
        // the review) shows at once: a fading modal sheet would take the
        // presses meant for it, so the sheet goes without a transition.
        exit: null
        width: Math.min(480, (parent ? parent.width : 480) - 32)
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? (parent.height - height) / 2 : 0
        padding: 16
        // The sheet sits on the window's overlay, outside any page that sets
        // the style's background, so it draws its own.
        background: Rectangle {
            color: KitPalette.surface
            radius: 12
        }

        Column {
            width: sheet.availableWidth
            spacing: 12

            Label {
                width: parent.width
                font.bold: true
                font.pixelSize: 18
                wrapMode: Text.Wrap
                text: qsTr("Paste a link or code")
            }
            TextField {
                id: field
                objectName: "pasteCodeField"
                width: parent.width
                placeholderText: qsTr("Paste the link or code here")
                text: paste.text
                onTextEdited: paste.text = text
                onAccepted: paste.submit()
            }
            Label {
                objectName: "pasteCodeError"
                width: parent.width
                visible: text !== ""
                wrapMode: Text.Wrap
                color: KitPalette.error
                text: paste.error !== "" ? qsTr(paste.error) : ""
            }
            Row {
                spacing: 8
                anchors.right: parent.right
                Button {
                    objectName: "pasteCodeCancel"
                    flat: true
                    text: qsTr("Cancel")
                    onClicked: paste.cancel()
                }
                AppButton {
                    objectName: "pasteCodeContinue"
                    enabled: paste.canContinue
                    text: qsTr("Continue")
                    onClicked: paste.submit()
                }
            }
        }
    }
}
