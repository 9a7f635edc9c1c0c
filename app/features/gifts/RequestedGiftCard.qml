pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zivra.Ui
import Zivra.Gifts

// One gift request: its amount and state, the person asked, the occasion,
// and the action its state offers (Harvest, Share or Re Request).
Rectangle {
    id: card

    required property var card
    required property color accent
    signal harvest()
    signal share()
    signal reRequest()

    implicitHeight: body.implicitHeight + 24
    color: KitPalette.surface

    ColumnLayout {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 12
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: card.card.amount ?? ""
                horizontalAlignment: Text.AlignLeft
                font.family: KitPalette.fontFamily
                color: KitPalette.onSurface
            }
            Text {
                text: qsTr("Status") + ": "
                font.family: KitPalette.fontFamily
                color: KitPalette.onSurface
            }
            Pill {
                objectName: "requestStatusChip"
                fill: card.card.chip
                Text {
                    text: card.card.status
                    font.family: KitPalette.fontFamily
                    font.pixelSize: 12
                    color: "white"
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: card.card.person
                    font.family: KitPalette.fontFamily
                    font.bold: true
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    color: KitPalette.onSurface
                }
                Text {
                    Layout.fillWidth: true
                    text: card.card.occasion
                    font.family: KitPalette.fontFamily
                    font.pixelSize: 12
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    color: KitPalette.withAlpha(KitPalette.onSurface, 0.7)
                }
            }
            AppButton {
                objectName: "requestAction_" + card.card.action
                visible: card.card.action !== ""
                Layout.minimumWidth: 120
                Layout.minimumHeight: 38
                backgroundColor: card.card.action === "harvest" ? GiftColours.harvest : card.accent
                text: card.card.action === "harvest" ? "   " + qsTr("Harvest") + "   "
                    : card.card.action === "share" ? qsTr("Share") : qsTr("Re Request")
                onClicked: card.card.action === "harvest" ? card.harvest()
                    : card.card.action === "share" ? card.share() : card.reRequest()
            }
        }
    }
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: KitPalette.withAlpha(KitPalette.onSurface, 0.12) }
}
