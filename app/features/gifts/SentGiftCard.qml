pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui

// One transaction of a sent gift: reference, amount and state, the
// receiver and occasion, and while it waits to be claimed "Share" (or
// "Use") and "CLAIM BACK"; a scheduled gift shows its send time instead.
ItemDelegate {
    id: card

    required property var card
    signal receipt()
    signal use()
    signal claimBack()

    onClicked: card.receipt()
    contentItem: ColumnLayout {
        spacing: 6
        Flow {
            Layout.fillWidth: true
            spacing: 12
            Text { text: card.card.reference ?? ""; font.family: KitPalette.fontFamily; color: KitPalette.onSurface }
            Text { text: card.card.amount ?? ""; font.family: KitPalette.fontFamily; color: KitPalette.onSurface }
            Row {
                spacing: 4
                Text { text: qsTr("Status") + ": "; font.family: KitPalette.fontFamily; color: KitPalette.onSurface }
                Pill {
                    objectName: "sentStatusChip"
                    fill: card.card.chip ?? KitPalette.primary
                    Text {
                        objectName: "sentStatusText"
                        text: card.card.status ?? ""
                        font.family: KitPalette.fontFamily
                        font.pixelSize: 12
                        color: "white"
                    }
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
                    text: card.card.receiver ?? ""
                    font.family: KitPalette.fontFamily
                    font.bold: true
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    color: KitPalette.onSurface
                }
                Text {
                    Layout.fillWidth: true
                    text: card.card.occasion ?? ""
                    font.family: KitPalette.fontFamily
                    font.pixelSize: 12
                    horizontalAlignment: Text.AlignLeft
                    color: KitPalette.withAlpha(KitPalette.onSurface, 0.7)
                }
                Text {
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: card.card.remarks ?? ""
                    font.family: KitPalette.fontFamily
                    font.pixelSize: 12
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    color: KitPalette.withAlpha(KitPalette.onSurface, 0.7)
                }
            }
            Text {
                visible: (card.card.scheduled ?? "") !== ""
                text: card.card.scheduled ?? ""
                font.family: KitPalette.fontFamily
                color: KitPalette.onSurface
            }
            ColumnLayout {
                visible: card.card.pending ?? false
                // Its own width: the buttons would share the row with the texts.
                Layout.fillWidth: false
                Layout.preferredWidth: 170
                spacing: 4
                AppButton {
                    objectName: "sentUseButton"
                    Layout.fillWidth: true
                    text: card.card.useLabel ?? ""
                    onClicked: card.use()
                }
                AppButton {
                    objectName: "sentClaimBackButton"
                    Layout.fillWidth: true
                    backgroundColor: KitPalette.error
                    text: card.card.claimBackLabel ?? ""
                    onClicked: card.claimBack()
                }
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: KitPalette.withAlpha(KitPalette.onSurface, 0.12) }
    }
}
