pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui

// The title bar content of most pages: back (or the page's own leading
// view), the title shrunk to fit, a help-video button when the page was
// opened for a service that has one, the page's actions, and a small badge.
// `route` is the page's route record; its argument is read once, at the
// first build. A title left undefined counts as absent.
Item {
    id: header

    property var title
    property Component titleView
    property Component leading
    property string badge
    property bool desktopGap: false
    property real windowWidth: width
    property QtObject route
    // The colour of the back arrow and the title: a bar over a dark page
    // takes the on-primary colour.
    property color ink: KitPalette.onSurface
    default property alias actions: actionRow.data
    signal back()

    property var routeArgument
    Component.onCompleted: header.routeArgument = PageHeaderRules.routeArgument(header.route)
    readonly property string helpLink: PageHeaderRules.helpLink(routeArgument, title)
    readonly property bool hasTitleText: title !== undefined && title !== null && String(title) !== ""

    implicitHeight: Math.max(48, row.implicitHeight)
    implicitWidth: row.implicitWidth

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 0

        ComponentHost {
            id: leadingView
            active: header.leading !== null
            visible: leadingView.active
            sourceComponent: header.leading
        }
        ToolButton {
            id: backButton
            objectName: "pageHeaderBack"
            visible: header.leading === null
            // The arrow points toward the start side in either direction.
            contentItem: Text {
                text: "\ue5c4"
                font.family: "Material Icons"
                font.pixelSize: 24
                color: header.ink
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                // The glyph's box is the button's content width: flip about its middle.
                transform: Scale { origin.x: backButton.availableWidth / 2; xScale: header.LayoutMirroring.enabled ? -1 : 1 }
            }
            onClicked: header.back()
        }
        Item { implicitWidth: 16 }
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 22 + (header.badge !== "" ? 16 : 0)
            Text {
                objectName: "pageHeaderTitle"
                visible: header.hasTitleText
                width: parent.width
                height: 22
                text: header.hasTitleText ? String(header.title) : ""
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
                font.family: KitPalette.fontFamily
                font.pixelSize: 18
                // Shrinks for a long title only: the tall Arabic line would
                // otherwise shrink every Arabic title.
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 6
                color: header.ink
            }
            ComponentHost {
                width: parent.width
                height: 22
                fillsWidth: true
                fillsHeight: true
                active: !header.hasTitleText && header.titleView !== null
                sourceComponent: header.titleView
            }
        }
        ToolButton {
            objectName: "pageHeaderHelp"
            visible: header.helpLink !== ""
            // The brands font's video mark, red as the help video's own sign.
            contentItem: Text {
                text: "\uf167"; font.family: "FontAwesome"
                font.pixelSize: 24
                color: "#E53935"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: PageHeaderRules.openHelp(header.helpLink)
        }
        Row { id: actionRow }
        Item {
            visible: header.desktopGap
            implicitWidth: header.desktopGap ? (LayoutRules.desktopSidePadding(header.windowWidth, 0) ?? 0) : 0
        }
    }

    // Over the row, in the room the gap leaves under the title.
    Rectangle {
        objectName: "pageHeaderBadge"
        visible: header.badge !== ""
        x: header.LayoutMirroring.enabled ? header.width - 80 - width : 80
        y: header.height - 4 - height
        width: badgeText.implicitWidth + 32
        height: badgeText.implicitHeight + 6
        radius: height / 2
        color: KitPalette.primary
        Text {
            id: badgeText
            anchors.centerIn: parent
            text: header.badge
            font.family: KitPalette.fontFamily
            font.pixelSize: 8
            font.bold: true
            color: KitPalette.onPrimary
        }
    }
}
