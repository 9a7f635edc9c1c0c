pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Shell

// "/app/profile/notifications/create_details_mail": a new mail to the bank,
// or a mail thread with the reply field under it.
Page {
    id: page

    property RouteRecord route
    required property MailController controller

    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        PageHeader {
            anchors.fill: parent
            route: page.route
            title: page.controller ? page.controller.title : ""
            onBack: page.controller.close()
        }
    }

    // Composing.
    Flickable {
        anchors.fill: parent
        visible: page.controller && page.controller.composeMode
        contentHeight: compose.implicitHeight + 40
        clip: true
        ColumnLayout {
            id: compose
            x: 20
            width: parent.width - 40
            spacing: 0
            Item { Layout.preferredHeight: 20 }
            TextField {
                id: subjectField
                objectName: "mailSubjectField"
                Layout.fillWidth: true
                placeholderText: qsTr("Subject")
                text: page.controller ? page.controller.subject : ""
                onTextEdited: page.controller.subject = text
                onAccepted: messageField.forceActiveFocus()
                // Outlined, as the reply field.
                leftPadding: 12
                rightPadding: 12
                topPadding: 12
                bottomPadding: 12
                background: Rectangle {
                    implicitHeight: 48
                    radius: 4
                    color: "transparent"
                    border.width: subjectField.activeFocus ? 2 : 1
                    border.color: subjectField.activeFocus ? KitPalette.primary : KitPalette.outline
                }
            }
            Label {
                visible: page.controller && page.controller.subjectError !== ""
                text: page.controller ? page.controller.subjectError : ""
                color: KitPalette.error
                font.pixelSize: 12
            }
            Item { Layout.preferredHeight: 20 }
            TextArea {
                id: messageField
                objectName: "mailMessageField"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(Math.max(implicitHeight, 120), 10 * 22)
                placeholderText: qsTr("message")
                wrapMode: TextEdit.Wrap
                leftPadding: 12
                rightPadding: 12
                topPadding: 12
                bottomPadding: 12
                background: Rectangle {
                    radius: 4
                    color: "transparent"
                    border.width: messageField.activeFocus ? 2 : 1
                    border.color: messageField.activeFocus ? KitPalette.primary : KitPalette.outline
                }
                text: page.controller ? page.controller.message : ""
                // At most 500 characters.
                onTextChanged: {
                    if (length > 500)
                        remove(500, length)
                    if (page.controller && page.controller.message !== text)
                        page.controller.message = text
                }
            }
            Label {
                visible: page.controller && page.controller.messageError !== ""
                text: page.controller ? page.controller.messageError : ""
                color: KitPalette.error
                font.pixelSize: 12
            }
        }
    }

    // Reading a thread.
    ListView {
        id: thread
        objectName: "mailThread"
        anchors.fill: parent
        visible: page.controller && !page.controller.composeMode
        clip: true
        model: page.controller.threadRows
        delegate: MailThreadCard { width: ListView.view.width }
    }

    footer: Item {
        implicitHeight: page.controller && page.controller.composeMode ? sendButton.implicitHeight + 24
                                                                        : replyRow.implicitHeight + 24
        AppButton {
            id: sendButton
            objectName: "mailSendButton"
            visible: page.controller && page.controller.composeMode
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 20
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Send")
            enabled: page.controller && !page.controller.sending
            onClicked: page.controller.sendNewMail()
        }
        ColumnLayout {
            id: replyRow
            visible: page.controller && !page.controller.composeMode
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            RowLayout {
                Layout.fillWidth: true
                TextField {
                    id: replyField
                    objectName: "mailReplyField"
                    Layout.fillWidth: true
                    placeholderText: qsTr("reply")
                    maximumLength: 500
                    text: page.controller ? page.controller.reply : ""
                    onTextEdited: page.controller.reply = text
                    onAccepted: page.controller.sendReply()
                    background: Rectangle {
                        radius: 10
                        color: "transparent"
                        border.width: replyField.activeFocus ? 2 : 1
                        border.color: replyField.activeFocus ? KitPalette.primary : KitPalette.outline
                    }
                    leftPadding: 12
                    rightPadding: 12
                }
                ToolButton {
                    objectName: "mailReplySendButton"
                    enabled: page.controller && !page.controller.sending
                    contentItem: KitIcon {
                        glyph: "\ue163"
                        color: KitPalette.primary
                        // The arrow points toward the end side in either direction.
                        mirrored: page.LayoutMirroring.enabled
                    }
                    onClicked: page.controller.sendReply()
                }
            }
            Label {
                visible: page.controller && page.controller.replyError !== ""
                text: page.controller ? page.controller.replyError : ""
                color: KitPalette.error
                font.pixelSize: 12
            }
        }
    }
}
