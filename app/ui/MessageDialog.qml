pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Window
import Zivra.Ui

// The card of every overlay message that is not a sheet: the kind's header,
// the translated message, optional content and the buttons. PROGRESS is the
// bare spinner. The popup service listens to the two request signals.
Item {
    id: dialog

    property string kind: "INFO"
    property string message          // a text key
    property url header              // CUSTOM: shown as the header
    property url content             // shown under the message
    property var contentProperties: ({})
    property string confirmText      // empty: no confirm button
    property string closeText        // empty: none; exactly "Close": the corner icon
    // The theme to build in (any object with the palette's colour names);
    // the kit's palette when absent.
    property var theme: null
    // Button labels are keys to translate (else shown as given).
    property bool translatesLabels: false
    property real windowWidth: Window.width > 0 ? Window.width : 400
    property real windowHeight: Window.height > 0 ? Window.height : 800

    signal confirmRequested()
    signal closeRequested()

    function labelText(text) {
        return dialog.translatesLabels ? qsTr(text) : text
    }

    // A rebuild after a selection elsewhere: the content keeps its own state
    // and takes the values it shows afresh.
    function refreshContent(properties) {
        if (!contentLoader.item)
            return
        for (const key in properties)
            contentLoader.item[key] = properties[key]
    }

    readonly property var parts: MessageDialogRules.parts(dialog.kind, dialog.message !== "",
                                                          dialog.confirmText !== "" ? dialog.confirmText : undefined,
                                                          dialog.closeText !== "" ? dialog.closeText : undefined)
    readonly property color surfaceColor: dialog.theme?.surface ?? KitPalette.surface
    readonly property color inkColor: dialog.theme?.onSurface ?? KitPalette.onSurface
    readonly property color primaryColor: dialog.theme?.primary ?? KitPalette.primary
    readonly property color errorColor: dialog.theme?.error ?? KitPalette.error
    readonly property bool darkScheme: dialog.theme?.dark ?? KitPalette.dark
    readonly property real maxCardWidth: LayoutRules.dialogMaxWidth(dialog.kind === "CUSTOM",
                                                                    dialog.windowWidth, dialog.windowHeight)

    implicitWidth: dialog.parts.card ? card.width : spinner.implicitWidth + 48
    implicitHeight: dialog.parts.card ? card.height : spinner.implicitHeight + 48

    // Taps on the dialog never reach the barrier behind it.
    MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }

    BusyIndicator {
        id: spinner
        objectName: "progressOnly"
        anchors.centerIn: parent
        visible: !dialog.parts.card
        running: visible
        Material.accent: dialog.primaryColor
    }

    KitShadow {
        target: card
        visible: dialog.parts.card
        dark: dialog.darkScheme
        radius: 20
    }

    Rectangle {
        id: card
        objectName: "dialogCard"
        visible: dialog.parts.card
        width: Math.max(200, Math.min(dialog.maxCardWidth, column.implicitWidth + 16))
        height: column.implicitHeight + 16
        radius: 20
        color: dialog.surfaceColor

        ColumnLayout {
            id: column
            x: 8
            y: 8
            width: card.width - 16
            spacing: 0

            Item {
                id: headerArea
                Layout.fillWidth: true
                implicitWidth: headerContent.implicitWidth + (dialog.parts.cornerClose ? 60 : 0)
                implicitHeight: Math.max(headerContent.implicitHeight, dialog.parts.cornerClose ? 30 : 0)

                ComponentHost {
                    id: headerContent
                    anchors.horizontalCenter: parent.horizontalCenter
                    sourceComponent: {
                        switch (dialog.parts.header) {
                        case "loading": return loadingHeader
                        case "success": return iconHeader
                        case "error": return iconHeader
                        case "info": return iconHeader
                        case "custom": return String(dialog.header) !== "" ? customHeader : null
                        default: return null
                        }
                    }
                }
                CornerCloseButton {
                    objectName: "cornerClose"
                    visible: dialog.parts.cornerClose
                    anchors.top: parent.top
                    anchors.right: parent.right
                    color: dialog.theme ? (dialog.theme.surfaceContainerHigh ?? dialog.surfaceColor) : KitPalette.surfaceContainerHigh
                    iconColor: dialog.inkColor
                    onClicked: dialog.closeRequested()
                }
            }

            Text {
                objectName: "dialogMessage"
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: 200
                Layout.preferredWidth: Math.min(implicitWidth, 200)
                visible: dialog.parts.message
                leftPadding: 8
                rightPadding: 8
                text: qsTr(dialog.message)
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font.family: KitPalette.fontFamily
                font.pixelSize: 14
                color: dialog.inkColor
            }

            Loader {
                id: contentLoader
                Layout.fillWidth: true
                Layout.preferredHeight: contentLoader.item ? contentLoader.implicitHeight : 0
                active: String(dialog.content) !== ""
                Component.onCompleted: if (active) setSource(dialog.content, dialog.contentProperties)
            }

            Item {
                visible: dialog.parts.spacer
                Layout.preferredHeight: 20
                Layout.fillWidth: true
            }

            RowLayout {
                objectName: "buttonRow"
                visible: !dialog.parts.spacer
                Layout.alignment: Qt.AlignRight
                Layout.fillWidth: true
                spacing: 0

                Item { Layout.fillWidth: true }
                KitButton {
                    objectName: "closeButton"
                    visible: dialog.parts.closeButton
                    flat: true
                    font.capitalization: Font.MixedCase
                    text: dialog.labelText(dialog.closeText)
                    Material.foreground: dialog.errorColor
                    onClicked: dialog.closeRequested()
                }
                Rectangle {
                    visible: dialog.parts.divider
                    implicitWidth: 1
                    implicitHeight: 20
                    color: KitPalette.divider
                }
                KitButton {
                    objectName: "confirmButton"
                    visible: dialog.parts.confirmButton
                    flat: true
                    font.capitalization: Font.MixedCase
                    text: dialog.labelText(dialog.confirmText)
                    Material.foreground: dialog.primaryColor
                    Layout.maximumWidth: card.width - 16
                    onClicked: dialog.confirmRequested()
                }
            }
        }
    }

    Component {
        id: loadingHeader
        Row {
            BusyIndicator {
                padding: 24
                running: true
                Material.accent: dialog.primaryColor
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: dialog.message !== "" ? qsTr(dialog.message) : ""
                font.family: KitPalette.fontFamily
                font.pixelSize: 14
                color: dialog.inkColor
            }
        }
    }

    Component {
        id: iconHeader
        Item {
            implicitWidth: 70 + 32
            implicitHeight: 70 + 32
            KitIcon {
                objectName: "kindIcon"
                anchors.centerIn: parent
                size: 70
                glyph: dialog.parts.header === "success" ? "\ue86c"
                    : dialog.parts.header === "error" ? "\ue88e" : "\ue88f"
                color: dialog.parts.header === "success" ? (dialog.darkScheme ? "#81C784" : "#2E7D32")
                     : dialog.parts.header === "error" ? dialog.errorColor : "#9E9E9E"
            }
        }
    }

    Component {
        id: customHeader
        Loader { source: dialog.header }
    }
}
