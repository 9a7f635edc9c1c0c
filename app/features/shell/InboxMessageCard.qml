pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui

// One alert, notification or mail of the inbox. Server texts are plain text.
Item {
    id: card

    required property int index
    required property string day
    required property int dayCount
    required property bool firstOfDay
    required property string subject
    required property string body
    required property bool subjectRightToLeft
    required property bool bodyRightToLeft
    required property string time
    required property string status
    required property bool isMail
    required property string sender
    required property string actionLabel
    required property string image
    property bool leftToRight: true
    signal mailDetails(int index)
    signal show(int index)

    objectName: "inboxMessage_" + card.index
    implicitHeight: (dayHeading.visible ? dayHeading.height : 0) + column.implicitHeight + 1
    LayoutMirroring.enabled: card.leftToRight ? false : App.strings.rightToLeft
    LayoutMirroring.childrenInherit: true

    // The first message of a day carries the day's heading: each card
    // draws its own day, so a heading never stands over another day.
    InboxDayHeading {
        id: dayHeading
        objectName: "inboxDayHeading"
        anchors.left: parent.left
        anchors.right: parent.right
        visible: card.firstOfDay
        title: card.day
        count: card.dayCount
    }

    ColumnLayout {
        id: column
        anchors.top: dayHeading.visible ? dayHeading.bottom : parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 0

        Image {
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.preferredHeight: visible ? 140 : 0
            visible: card.image !== ""
            source: visible ? card.image : ""
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            BusyIndicator { anchors.centerIn: parent; running: parent.status === Image.Loading; visible: running }
        }
        Item { Layout.preferredHeight: card.image === "" ? 16 : 8 }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            KitIcon {
                objectName: "messageStatusIcon"
                size: 20
                color: card.status === "U" ? KitPalette.primary : KitPalette.onSurfaceVariant
                glyph: card.status === "" ? "\ue7f4" : (card.status === "R" ? "\ue151" : "\ue158")
            }
            Label {
                objectName: "messageSubject"
                Layout.fillWidth: true
                text: card.subject
                textFormat: Text.PlainText
                font.bold: card.status === "U"
                elide: Text.ElideRight
                maximumLineCount: 1
                // The server's text in its own direction, not the list's.
                LayoutMirroring.enabled: false
                horizontalAlignment: card.subjectRightToLeft ? Text.AlignRight : Text.AlignLeft
            }
            Label {
                text: card.time
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: KitPalette.onSurfaceVariant
            }
        }
        Label {
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.bottomMargin: 12
            visible: card.isMail
            text: qsTr("From") + " : " + card.sender
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: KitPalette.onSurfaceVariant
            horizontalAlignment: Text.AlignLeft
        }
        Label {
            objectName: "messageBody"
            Layout.fillWidth: true
            Layout.topMargin: 6
            text: card.body
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            LayoutMirroring.enabled: false
            horizontalAlignment: card.bodyRightToLeft ? Text.AlignRight : Text.AlignLeft
        }
        KitButton {
            objectName: "mailDetailsButton_" + card.index
            visible: card.isMail
            flat: true
            text: qsTr("Mail details")
            onClicked: card.mailDetails(card.index)
        }
        KitButton {
            objectName: "notificationShowButton_" + card.index
            visible: card.actionLabel !== ""
            flat: true
            text: card.actionLabel
            onClicked: card.show(card.index)
        }
        Item { Layout.preferredHeight: card.actionLabel === "" ? 16 : 4 }
    }
    SeparatorLine { anchors.bottom: parent.bottom; width: parent.width }
}
