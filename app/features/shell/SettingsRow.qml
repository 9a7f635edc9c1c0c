import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui

// One row of the settings list: a title, an optional text under it and a
// trailing control.
ItemDelegate {
    id: row

    property string title
    property string subtitle
    default property alias trailing: trailingBox.data

    Layout.fillWidth: true
    implicitHeight: Math.max(56, content.implicitHeight + 16)

    // Declared outside the deferred content property, so its ids are plain
    // (the default property is the trailing box's).
    contentItem: content
    readonly property Item body: RowLayout {
        id: content
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: row.title
                color: KitPalette.onSurface
                font.pixelSize: 16
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
            }
            Label {
                Layout.fillWidth: true
                visible: row.subtitle !== ""
                text: row.subtitle
                color: KitPalette.onSurfaceVariant
                font.pixelSize: 13
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
            }
        }
        Item {
            id: trailingBox
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
            Layout.alignment: Qt.AlignVCenter
        }
    }
}
