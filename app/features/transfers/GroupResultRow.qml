import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui

// One created transfer: its place (or a tick or cross once confirmed, a
// ring while it is being confirmed), the payee, the reference or the
// server's message, and the amount.
Rectangle {
    id: rowView

    property var row: ({})

    implicitHeight: layout.implicitHeight + 16
    radius: 8
    color: KitPalette.surface
    border.width: 1
    border.color: KitPalette.divider

    RowLayout {
        id: layout
        x: 8
        y: 8
        width: parent.width - 16
        spacing: 12
        Item {
            implicitWidth: 32
            implicitHeight: 32
            Rectangle {
                anchors.fill: parent
                radius: 16
                visible: rowView.row.mark === "number"
                color: KitPalette.withAlpha(KitPalette.primary, 0.12)
                Text {
                    objectName: "resultNumber"
                    anchors.centerIn: parent
                    text: String(rowView.row.number ?? "")
                    font.family: KitPalette.fontFamily
                    font.weight: Font.DemiBold
                    color: KitPalette.primary
                }
            }
            Text {
                objectName: "resultMark"
                anchors.centerIn: parent
                visible: rowView.row.mark !== "number"
                text: rowView.row.mark === "tick" ? "\ue86c" : "\ue5c9"
                font.family: "Material Icons"
                font.pixelSize: 28
                color: rowView.row.mark === "tick" ? "#4CAF50" : KitPalette.error
            }
            BusyIndicator {
                anchors.fill: parent
                visible: rowView.row.busy === true
                running: visible
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: rowView.row.title ?? ""
                horizontalAlignment: Text.AlignLeft // mirrored with the layout
                elide: Text.ElideRight
                font.family: KitPalette.fontFamily
                font.weight: Font.DemiBold
                color: KitPalette.onSurface
            }
            Text {
                Layout.fillWidth: true
                visible: text !== ""
                text: rowView.row.subtitle ?? ""
                horizontalAlignment: Text.AlignLeft // mirrored with the layout
                elide: Text.ElideRight
                font.family: KitPalette.fontFamily
                font.pixelSize: 12
                color: KitPalette.withAlpha(KitPalette.onSurface, 0.7)
            }
            Text {
                objectName: "resultLabel"
                Layout.fillWidth: true
                visible: text !== ""
                text: rowView.row.label ?? ""
                horizontalAlignment: Text.AlignLeft // mirrored with the layout
                wrapMode: Text.Wrap
                font.family: KitPalette.fontFamily
                font.pixelSize: 12
                color: rowView.row.ok ? KitPalette.primary : KitPalette.error
            }
        }
        Text {
            objectName: "resultAmount"
            text: rowView.row.amount ?? ""
            font.family: KitPalette.fontFamily
            font.weight: Font.DemiBold
            color: KitPalette.onSurface
        }
    }
}
