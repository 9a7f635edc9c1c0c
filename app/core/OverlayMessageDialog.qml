pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core

// The dialog of an overlay message: the kind's icon (or a header), the
// translated message, optional content and the buttons.
Pane {
    id: dialog

    required property OverlayEntry entry
    property PopupService service
    property string kind
    property string message
    property url header
    property url content
    property var contentProperties: ({})
    property string confirmText
    property string closeText

    readonly property bool loading: kind === "LOADING" || kind === "PROGRESS"
    readonly property string glyph: ({ "ERROR": "\ue000", "INFO": "\ue88e", "NORMAL": "\ue88e",
                                        "DISABLE": "\ue14b" })[kind] ?? ""

    width: Math.min(parent ? parent.width - 48 : 360, 400)
    padding: 20
    Material.elevation: 6
    Material.background: App.theme.surface

    ColumnLayout {
        width: parent.width
        spacing: 12

        Loader {
            Layout.alignment: Qt.AlignHCenter
            active: dialog.header.toString() !== ""
            source: dialog.header
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            visible: dialog.header.toString() === "" && dialog.glyph !== ""
            text: dialog.glyph
            font.family: "MaterialIcons"
            font.pixelSize: 48
            color: dialog.kind === "ERROR" ? App.theme.error : App.theme.primary
        }
        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            visible: dialog.loading
            running: dialog.loading
        }
        Label {
            Layout.fillWidth: true
            visible: dialog.message !== ""
            text: App.strings.tr(dialog.message)
            wrapMode: Label.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Loader {
            Layout.fillWidth: true
            active: dialog.content.toString() !== ""
            Component.onCompleted: if (active) setSource(dialog.content, dialog.contentProperties)
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            visible: !dialog.loading
            spacing: 8

            Button {
                visible: dialog.confirmText !== ""
                text: App.strings.tr(dialog.confirmText)
                highlighted: true
                onClicked: dialog.service.confirmPressed(dialog.entry)
            }
            Button {
                visible: dialog.closeText !== "" && dialog.closeText !== "Close"
                text: App.strings.tr(dialog.closeText)
                flat: true
                onClicked: dialog.service.closePressed(dialog.entry)
            }
        }
    }

    // "Close" is drawn as a close icon in the corner instead of a text button.
    RoundButton {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: -12
        visible: !dialog.loading && dialog.closeText === "Close"
        flat: true
        font.family: "MaterialIcons"
        font.pixelSize: 20
        text: "\ue5cd"
        onClicked: dialog.service.closePressed(dialog.entry)
    }
}
