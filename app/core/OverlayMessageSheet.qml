pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core

// The bottom sheet of an overlay message.
Pane {
    id: sheet

    required property OverlayEntry entry
    property PopupService service
    property string kind
    property string message
    property url header
    property url content
    property var contentProperties: ({})
    property string confirmText
    property string closeText

    padding: 20
    Material.background: App.theme.surface
    Material.elevation: 8

    ColumnLayout {
        width: parent.width
        spacing: 12

        Loader {
            Layout.alignment: Qt.AlignHCenter
            active: sheet.header.toString() !== ""
            source: sheet.header
        }
        Label {
            Layout.fillWidth: true
            visible: sheet.message !== ""
            text: App.strings.tr(sheet.message)
            wrapMode: Label.Wrap
        }
        Loader {
            Layout.fillWidth: true
            active: sheet.content.toString() !== ""
            Component.onCompleted: if (active) setSource(sheet.content, sheet.contentProperties)
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Button {
                visible: sheet.confirmText !== ""
                text: App.strings.tr(sheet.confirmText)
                highlighted: true
                onClicked: sheet.service.confirmPressed(sheet.entry)
            }
            Button {
                text: sheet.closeText === "" ? App.strings.tr("Close") : App.strings.tr(sheet.closeText)
                flat: true
                onClicked: sheet.service.closePressed(sheet.entry)
            }
        }
    }
}
