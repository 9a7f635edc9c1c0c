pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui

// The body of the virtual-card terms dialog: the centred title, then the
// terms in a bordered box 300 pixels high that scrolls, its scroll bar
// always shown.
Item {
    id: view

    property string title
    property string text

    objectName: "virtualCardTerms"
    implicitWidth: 520
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: view.width
        spacing: 12

        Label {
            objectName: "termsTitle"
            width: column.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.family: KitPalette.fontFamily
            font.bold: true
            font.pixelSize: 18
            color: KitPalette.onSurface
            text: qsTr(view.title)
        }
        Rectangle {
            objectName: "termsBox"
            width: column.width
            height: 300
            radius: 8
            color: "transparent"
            border.width: 1
            border.color: KitPalette.outline

            Flickable {
                id: flick
                objectName: "termsScroll"
                anchors.fill: parent
                anchors.margins: 12
                clip: true
                contentWidth: width
                contentHeight: body.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }

                Label {
                    id: body
                    objectName: "termsText"
                    // Clear of the scroll bar, which sits on the end side.
                    x: view.LayoutMirroring.enabled ? 20 : 0
                    width: flick.width - 20
                    wrapMode: Text.Wrap
                    lineHeight: 1.3
                    font.family: KitPalette.fontFamily
                    color: KitPalette.onSurface
                    text: view.text
                }
            }
        }
    }
}
