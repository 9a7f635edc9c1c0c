pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zivra.Ui

// "Instruction details": three rows of two label/value cells, a divider
// between rows; values read as they are sent (numbers left to right).
Flickable {
    id: view

    property var rows: []

    objectName: "instructionDetails"
    implicitWidth: 320
    implicitHeight: Math.min(column.implicitHeight, 320)
    contentHeight: column.implicitHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: column
        width: view.width
        spacing: 8
        Repeater {
            model: view.rows
            delegate: Column {
                id: row
                required property var modelData
                required property int index
                width: column.width
                spacing: 8
                Rectangle {
                    visible: row.index > 0
                    width: parent.width
                    height: 1
                    color: KitPalette.divider
                }
                RowLayout {
                    width: parent.width
                    spacing: 12
                    Repeater {
                        model: row.modelData
                        delegate: Column {
                            id: detailCell
                            required property var modelData
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            spacing: 2
                            Text {
                                width: parent.width
                                text: detailCell.modelData.label
                                elide: Text.ElideRight
                                font.family: KitPalette.fontFamily
                                font.pixelSize: 12
                                color: KitPalette.withAlpha(KitPalette.onSurface, 0.7)
                            }
                            Text {
                                width: parent.width
                                text: detailCell.modelData.value
                                wrapMode: Text.WrapAnywhere
                                textFormat: Text.PlainText
                                font.family: KitPalette.fontFamily
                                font.weight: Font.DemiBold
                                color: KitPalette.onSurface
                                horizontalAlignment: Text.AlignLeft
                                LayoutMirroring.enabled: false
                            }
                        }
                    }
                }
            }
        }
    }
}
