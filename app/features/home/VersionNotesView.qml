import QtQuick
import QtQuick.Controls.Material
import Zivra.Core

// The notes of the version dialogs, scrolling within 200 pixels.
Column {
    id: view

    property string glyph
    property string title
    property string subtitle
    property string notes

    objectName: "versionNotes"
    spacing: 8
    width: 320

    Label { anchors.horizontalCenter: parent.horizontalCenter; font.family: "MaterialIcons"; font.pixelSize: 40; text: view.glyph }
    Label { width: parent.width; horizontalAlignment: Text.AlignHCenter; font.bold: true; font.pixelSize: 18; text: view.title }
    Label { visible: text !== ""; width: parent.width; wrapMode: Text.Wrap; text: view.subtitle }
    ScrollView {
        width: parent.width
        height: Math.min(notesLabel.implicitHeight, 200)
        ScrollBar.vertical.policy: ScrollBar.AlwaysOn
        Label { id: notesLabel; width: view.width - 12; wrapMode: Text.Wrap; text: view.notes }
    }
}
