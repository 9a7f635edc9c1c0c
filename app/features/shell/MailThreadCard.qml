pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui

// One mail of a thread: its number within its day, subject, date, sender
// and body. Server texts are plain text; each starts on the reading side
// whatever its own script (an English subject sat at the far end in Arabic).
Item {
    id: card

    required property int index
    required property int number
    required property string subject
    required property string date
    required property string sender
    required property string body

    objectName: "mailThreadCard_" + index
    implicitHeight: column.implicitHeight + 24

    SeparatorLine { anchors.top: parent.top; width: parent.width; visible: card.index > 0 }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 4
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Rectangle {
                width: 24
                height: 24
                radius: 12
                color: KitPalette.primaryContainer
                Label {
                    objectName: "mailNumber"
                    anchors.centerIn: parent
                    text: card.number
                    font.pixelSize: 11
                }
            }
            Label {
                objectName: "mailThreadSubject"
                Layout.fillWidth: true
                text: card.subject
                textFormat: Text.PlainText
                font.bold: true
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
            Label {
                text: card.date
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: KitPalette.onSurfaceVariant
            }
        }
        Label {
            Layout.fillWidth: true
            text: qsTr("From") + " : " + card.sender
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: KitPalette.onSurfaceVariant
            horizontalAlignment: Text.AlignLeft
        }
        Item { Layout.preferredHeight: 8 }
        Label {
            Layout.fillWidth: true
            text: card.body
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
        }
    }
}
