import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui

// One active standing instruction: amount, next date and end; from and to
// accounts with the cancel button; reference and process type.
Rectangle {
    id: card

    property var card: ({})
    signal cancelRequested()

    implicitHeight: column.implicitHeight + 16
    radius: 8
    color: KitPalette.surface
    border.width: 1
    border.color: KitPalette.divider

    component Info: Text {
        font.family: KitPalette.fontFamily
        font.pixelSize: 12
        color: KitPalette.onSurface
        elide: Text.ElideRight
    }

    ColumnLayout {
        id: column
        x: 8
        y: 8
        width: parent.width - 16
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Row {
                Layout.fillWidth: true
                Info { text: card.card.amount ?? "" }
                Info {
                    objectName: "instructionAmount"
                    text: card.card.amountValue ?? ""
                    font.weight: Font.DemiBold
                }
            }
            Info { Layout.fillWidth: true; horizontalAlignment: Text.AlignHCenter; text: card.card.next ?? "" }
            Info { Layout.fillWidth: true; horizontalAlignment: Text.AlignHCenter; text: card.card.expires ?? "" }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            GridLayout {
                Layout.fillWidth: true
                columns: 2
                rowSpacing: 2
                columnSpacing: 12
                Info { text: card.card.fromLabel ?? "" }
                Info { text: card.card.toLabel ?? "" }
                Info { Layout.fillWidth: true; Layout.preferredWidth: 1; text: card.card.from ?? ""; font.weight: Font.DemiBold }
                Info { Layout.fillWidth: true; Layout.preferredWidth: 1; text: card.card.to ?? ""; font.weight: Font.DemiBold }
            }
            ToolButton {
                objectName: "cancelInstructionButton"
                visible: card.card.cancellable === true
                contentItem: Text {
                    text: "\ue872"
                    font.family: "Material Icons"
                    font.pixelSize: 22
                    color: KitPalette.error
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: card.cancelRequested()
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Info { Layout.fillWidth: true; text: card.card.reference ?? "" }
            Info { Layout.fillWidth: true; text: card.card.processType ?? "" }
        }
    }
}
