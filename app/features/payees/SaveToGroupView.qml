import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui
import Zivra.Payees

// "Do you want to save this account in:" with the account and the two
// choices; the choice closes the dialog with its answer.
Column {
    id: view

    property string title
    property string message
    property string accountNumber
    property PayeeGroupsController controller

    objectName: "saveToGroupView"
    width: 320
    spacing: 12

    Label {
        width: view.width
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 18
        font.bold: true
        wrapMode: Text.WordWrap
        text: qsTr(view.title)
    }
    Label {
        visible: view.message !== ""
        width: view.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: view.message
    }
    Rectangle {
        width: view.width
        height: 44
        radius: 8
        color: Qt.rgba(KitPalette.primary.r, KitPalette.primary.g, KitPalette.primary.b, 0.08)
        Label {
            objectName: "promptAccountNumber"
            anchors.centerIn: parent
            text: view.accountNumber
            font.bold: true
            LayoutMirroring.enabled: false
        }
    }
    Label {
        width: view.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: qsTr("Do you want to save this account in:")
    }
    // Two halves of the dialog's width, so both choices fit at any size.
    Row {
        width: view.width
        spacing: 12
        AppButton {
            objectName: "existingGroupButton"
            width: (view.width - 12) / 2
            leftPadding: 8
            rightPadding: 8
            backgroundColor: "transparent"
            textColor: KitPalette.primary
            text: qsTr("Existing group")
            onClicked: view.controller.answerPrompt("existing")
        }
        AppButton {
            objectName: "newGroupButton"
            width: (view.width - 12) / 2
            leftPadding: 8
            rightPadding: 8
            backgroundColor: KitPalette.primary
            textColor: KitPalette.onPrimary
            text: "   " + qsTr("New group") + "   "
            onClicked: view.controller.answerPrompt("new")
        }
    }
}
