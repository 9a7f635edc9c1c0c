pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui

// A day's heading over its messages: the day at the start, how many
// messages it holds at the end; pinned at the top it takes a deeper tint.
Rectangle {
    id: heading

    property string title
    property int count
    property bool pinned: false

    implicitHeight: 40
    color: heading.pinned ? KitPalette.surfaceVariant : KitPalette.background

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        Label {
            objectName: "inboxDayTitle"
            Layout.fillWidth: true
            text: heading.title
            textFormat: Text.PlainText
            font.bold: true
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
        Label {
            objectName: "inboxDayCount"
            text: heading.count
            font.bold: true
        }
    }
}
