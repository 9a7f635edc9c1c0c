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

    // The page's: it hands the pasted code on (none while the page has
    // no controller, when the entry shows nothing).
    required property PasteCodeController controller

    implicitWidth: openButton.implicitWidth
    implicitHeight: openButton.implicitHeight

    AppButton {
        id: openButton
        objectName: "pasteCodeButton"
        anchors.fill: parent
        // It sits in a bar 56 high: the wide windows' padding would not fit.
        windowWidth: 400
        text: qsTr("Paste a link or code")
        onClicked: entry.controller.show()
    }

    Popup {
        id: sheet
        objectName: "pasteCodeSheet"
        parent: Overlay.overlay
        modal: true
        focus: true
        visible: entry.controller !== null && entry.controller.open
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onClosed: entry.controller.cancel()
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
                text: entry.controller ? entry.controller.text : ""
                onTextEdited: entry.controller.text = text
                onAccepted: entry.controller.submit()
            }
            Label {
                objectName: "pasteCodeError"
                width: parent.width
                visible: text !== ""
                wrapMode: Text.Wrap
                color: KitPalette.error
                text: entry.controller && entry.controller.error !== "" ? qsTr(entry.controller.error) : ""
            }
            Row {
                spacing: 8
                anchors.right: parent.right
                KitButton {
                    objectName: "pasteCodeCancel"
                    flat: true
                    text: qsTr("Cancel")
                    onClicked: entry.controller.cancel()
                }
                AppButton {
                    objectName: "pasteCodeContinue"
                    enabled: entry.controller !== null && entry.controller.canContinue
                    text: qsTr("Continue")
                    onClicked: entry.controller.submit()
                }
            }
        }
    }
}
