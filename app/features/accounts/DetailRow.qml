import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui

// One labelled value of the account details, with an optional trailing
// button; a divider follows.
ColumnLayout {
    id: row

    required property string label
    required property string value
    property string glyph: "\ue88e"
    property string actionText
    property string actionGlyph
    signal action()

    spacing: 0
    RowLayout {
        Layout.fillWidth: true
        Layout.margins: 8
        spacing: 12
        Label {
            font.family: "Material Icons"
            font.pixelSize: 20
            color: KitPalette.primary
            text: row.glyph
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                id: caption
                Layout.fillWidth: true
                font.pixelSize: 12
                opacity: 0.7
                text: row.label
            }
            TextEdit {
                objectName: "value"
                Layout.fillWidth: true
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                font.pixelSize: 15
                color: KitPalette.onSurface
                horizontalAlignment: Text.AlignLeft
                text: row.value
            }
        }
        ToolButton {
            objectName: "rowAction"
            visible: row.actionGlyph !== "" || row.actionText !== ""
            font.family: row.actionGlyph !== "" ? "Material Icons" : caption.font.family
            text: row.actionGlyph !== "" ? row.actionGlyph : row.actionText
            onClicked: row.action()
        }
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 1
        color: KitPalette.onSurface
        opacity: 0.12
    }
}
