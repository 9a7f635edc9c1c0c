pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Window
import Zivra.Ui

// The bottom sheet of an overlay message (BOTTOMSHEET and AVATARBOTTOMSHEET):
// it slides up into place, keeps the page's column on wide windows and has
// a filled confirm button at its end side. Any close text gives the corner icon.
Item {
    id: sheet

    property string kind: "BOTTOMSHEET"
    property string message
    property url header              // BOTTOMSHEET: at the top; AVATAR: over the top edge
    property url content
    property var contentProperties: ({})
    property url extra               // a further view under the content
    property var extraProperties: ({})
    property string confirmText
    property string closeText
    property var theme: null
    // Button labels are keys to translate (else shown as given).
    property bool translatesLabels: false
    property real windowWidth: Window.width > 0 ? Window.width : width

    signal confirmRequested()
    signal closeRequested()

    function labelText(text) {
        return sheet.translatesLabels ? qsTr(text) : text
    }

    // A rebuild after a selection elsewhere: the content keeps its own state
    // and takes the values it shows afresh.
    function refreshContent(properties) {
        if (!contentLoader.item)
            return
        for (const key in properties)
            contentLoader.item[key] = properties[key]
    }

    readonly property var parts: MessageDialogRules.parts(sheet.kind, sheet.message !== "",
                                                          sheet.confirmText !== "" ? sheet.confirmText : undefined,
                                                          sheet.closeText !== "" ? sheet.closeText : undefined)
    readonly property bool avatar: sheet.kind === "AVATARBOTTOMSHEET"
    readonly property real sidePadding: LayoutRules.desktopSidePadding(sheet.windowWidth, 0)
    readonly property color surfaceColor: sheet.theme?.surface ?? KitPalette.surface
    readonly property color inkColor: sheet.theme?.onSurface ?? KitPalette.onSurface

    implicitHeight: card.y + card.height

    // Slides up from one sheet height below its place.
    transform: Translate { id: slide; y: sheet.implicitHeight }
    NumberAnimation {
        id: slideIn
        target: slide
        property: "y"
        to: 0
        duration: 300
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
    }
    Component.onCompleted: {
        slide.y = sheet.implicitHeight
        slideIn.from = sheet.implicitHeight
        slideIn.start()
    }

    MouseArea {
        x: card.x
        y: card.y
        width: card.width
        height: card.height
        acceptedButtons: Qt.AllButtons
    }

    KitShadow {
        target: card
        dark: sheet.theme?.dark ?? KitPalette.dark
        flatBottom: true
    }

    Rectangle {
        id: card
        objectName: "sheetCard"
        x: sheet.sidePadding
        y: sheet.avatar ? 24 : 0
        width: sheet.width - 2 * sheet.sidePadding
        height: column.implicitHeight + 16
        radius: 20
        color: sheet.surfaceColor
        // Square bottom corners.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 20
            color: parent.color
        }

        ColumnLayout {
            id: column
            x: 8
            y: 8
            width: card.width - 16
            spacing: 0

            Item {
                Layout.fillWidth: true
                implicitHeight: Math.max(headerLoader.item ? headerLoader.height : 0, sheet.parts.cornerClose ? 30 : 0)
                Loader {
                    id: headerLoader
                    width: parent.width
                    active: !sheet.avatar && String(sheet.header) !== ""
                    source: active ? sheet.header : ""
                }
                CornerCloseButton {
                    objectName: "cornerClose"
                    visible: sheet.parts.cornerClose
                    anchors.top: parent.top
                    anchors.right: parent.right
                    color: sheet.theme ? (sheet.theme.surfaceContainerHigh ?? sheet.surfaceColor) : KitPalette.surfaceContainerHigh
                    iconColor: sheet.inkColor
                    onClicked: sheet.closeRequested()
                }
            }

            Text {
                objectName: "sheetMessage"
                Layout.fillWidth: true
                visible: sheet.parts.message
                leftPadding: 8
                rightPadding: 8
                text: qsTr(sheet.message)
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font.family: KitPalette.fontFamily
                font.pixelSize: 14
                color: sheet.inkColor
            }

            Loader {
                id: contentLoader
                Layout.fillWidth: true
                Layout.preferredHeight: contentLoader.item ? contentLoader.implicitHeight : 0
                active: String(sheet.content) !== ""
                Component.onCompleted: if (active) setSource(sheet.content, sheet.contentProperties)
            }
            Loader {
                id: extraLoader
                objectName: "sheetExtra"
                Layout.fillWidth: true
                Layout.preferredHeight: extraLoader.item ? extraLoader.implicitHeight : 0
                active: String(sheet.extra) !== ""
                Component.onCompleted: if (active) setSource(sheet.extra, sheet.extraProperties)
            }

            Item {
                visible: sheet.parts.spacer
                Layout.fillWidth: true
                Layout.preferredHeight: 20
            }

            Rectangle {
                visible: sheet.parts.confirmButton
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: KitPalette.divider
            }
            AppButton {
                objectName: "confirmButton"
                visible: sheet.parts.confirmButton
                Layout.alignment: Qt.AlignRight
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 8
                Layout.bottomMargin: 8
                leftPadding: 32
                rightPadding: 32
                text: sheet.labelText(sheet.confirmText)
                backgroundColor: sheet.theme?.primary ?? KitPalette.primary
                textColor: sheet.theme?.onPrimary ?? KitPalette.onPrimary
                onClicked: sheet.confirmRequested()
            }
        }
    }

    // The avatar overlaps the sheet's top edge at its start corner.
    Loader {
        objectName: "avatar"
        x: sheet.LayoutMirroring.enabled ? card.x + card.width - width - 16 : card.x + 16
        y: 0
        active: sheet.avatar && String(sheet.header) !== ""
        source: active ? sheet.header : ""
    }
}
