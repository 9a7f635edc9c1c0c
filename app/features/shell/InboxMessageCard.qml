pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui

// One alert, notification or mail of the inbox. Server texts are plain text.
Item {
    id: card

    required property var modelData
    property bool leftToRight: true
    signal mailDetails(int index)
    signal show(int index)

    objectName: "inboxMessage_" + modelData.index
    implicitHeight: column.implicitHeight + 1
    LayoutMirroring.enabled: card.leftToRight ? false : App.strings.rightToLeft
    LayoutMirroring.childrenInherit: true

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 0

        Image {
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.preferredHeight: visible ? 140 : 0
            visible: card.modelData.image !== ""
            source: visible ? card.modelData.image : ""
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            BusyIndicator { anchors.centerIn: parent; running: parent.status === Image.Loading; visible: running }
        }
        Item { Layout.preferredHeight: card.modelData.image === "" ? 16 : 8 }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            KitIcon {
                objectName: "messageStatusIcon"
                size: 20
                color: card.modelData.status === "U" ? KitPalette.primary : KitPalette.onSurfaceVariant
                glyph: card.modelData.status === "" ? "\ue7f4" : (card.modelData.status === "R" ? "\ue151" : "\ue158")
            }
            Label {
                objectName: "messageSubject"
                Layout.fillWidth: true
                text: card.modelData.subject
                textFormat: Text.PlainText
                font.bold: card.modelData.status === "U"
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
            }
            Label {
                text: card.modelData.time
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: KitPalette.onSurfaceVariant
            }
        }
        Label {
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.bottomMargin: 12
            visible: card.modelData.isMail
            text: qsTr("From") + " : " + card.modelData.sender
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: KitPalette.onSurfaceVariant
            horizontalAlignment: Text.AlignLeft
        }
        Label {
            objectName: "messageBody"
            Layout.fillWidth: true
            Layout.topMargin: 6
            text: card.modelData.body
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
        }
        Button {
            objectName: "mailDetailsButton_" + card.modelData.index
            visible: card.modelData.isMail
            flat: true
            text: qsTr("Mail details")
            onClicked: card.mailDetails(card.modelData.index)
        }
        Button {
            objectName: "notificationShowButton_" + card.modelData.index
            visible: card.modelData.actionLabel !== ""
            flat: true
            text: card.modelData.actionLabel
            onClicked: card.show(card.modelData.index)
        }
        Item { Layout.preferredHeight: card.modelData.actionLabel === "" ? 16 : 4 }
    }
    SeparatorLine { anchors.bottom: parent.bottom; width: parent.width }
}
