pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui

// The loading placeholder of a page: a spinner while online; offline, the
// no-connection notice whose "Try again" runs the page's retry.
Item {
    id: notice

    required property bool online
    signal retry()

    implicitWidth: notice.online ? spinner.implicitWidth : column.implicitWidth
    implicitHeight: notice.online ? spinner.implicitHeight : column.implicitHeight

    BusyIndicator {
        id: spinner
        anchors.centerIn: parent
        visible: notice.online
        running: notice.online
        Material.accent: KitPalette.primary
    }

    Column {
        id: column
        anchors.centerIn: parent
        visible: !notice.online
        spacing: 8

        KitIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            glyph: "\ue648"
            size: 80
            color: KitPalette.withAlpha(KitPalette.onSurface, 0.5)
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.StyledText
            font.family: KitPalette.fontFamily
            color: KitPalette.withAlpha(KitPalette.onSurface, 0.5)
            text: "<b>" + qsTr("No internet connection!") + "</b><br>"
                  + "<a href=\"retry\" style=\"color:" + KitPalette.primary + "; text-decoration:none\">"
                  + qsTr("Try again") + "</a>"
            linkColor: KitPalette.primary
            onLinkActivated: notice.retry()

            HoverHandler {
                cursorShape: parent.hoveredLink ? Qt.PointingHandCursor : Qt.ArrowCursor
            }
        }
    }
}
