pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zivra.Ui

// The collapsible limits of a transaction: minimum and maximum, then the
// usage per period. Takes no space without per-period entries.
Column {
    id: panel

    // [{ period, maxAmount, maxCount, amount, count, currency }]
    property var periods: []
    property string minimumText   // empty when there is no minimum
    property string maximumText
    property bool expanded: false
    property real windowWidth: Window.width
    signal toggled()

    readonly property int columns: LayoutRules.quickAccessColumns(panel.windowWidth)
    readonly property var cells: AmountRules.limitCells(JSON.stringify(panel.periods ?? []), panel.columns)

    visible: (panel.periods ?? []).length > 0

    Rectangle { width: panel.width; height: 1; color: KitPalette.divider }
    Rectangle {
        width: panel.width
        height: header.implicitHeight + 8
        color: "#E91E63"
        Rectangle {
            anchors.fill: parent
            anchors.leftMargin: 16 // the pink strip at the start side; margins mirror
            color: KitPalette.card
            RowLayout {
                id: header
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: (qsTr("Limits"))
                    font.weight: Font.DemiBold
                    color: KitPalette.onSurface
                }
                KitIcon { glyph: panel.expanded ? "\ue5ce" : "\ue5cf" }
            }
        }
        TapHandler { onTapped: panel.toggled() }
    }

    Column {
        width: panel.width
        visible: panel.expanded
        spacing: 8

        Rectangle {
            visible: panel.minimumText === "" || panel.maximumText === ""
            width: panel.width
            height: 1
            color: KitPalette.divider
        }
        Rectangle {
            visible: panel.minimumText !== "" && panel.maximumText !== ""
            width: panel.width
            height: bounds.implicitHeight + 16
            color: "#FCE4EC"
            radius: 12
            // Only the bottom-right corner is rounded: square off the others.
            Rectangle { width: 12; height: 12; color: parent.color }
            Rectangle { x: parent.width - 12; width: 12; height: 12; color: parent.color }
            Rectangle { y: parent.height - 12; width: 12; height: 12; color: parent.color }
            RowLayout {
                id: bounds
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                Repeater {
                    model: [["Min transaction amount", panel.minimumText], ["Max transaction amount", panel.maximumText]]
                    delegate: Column {
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Text {
                            text: (qsTr(parent.modelData[0]))
                            opacity: 0.8
                            font.pixelSize: 12
                            color: "black"
                        }
                        Text { text: parent.modelData[1]; font.pixelSize: 12; font.bold: true; color: "black" }
                    }
                }
            }
        }
        RowLayout {
            width: panel.width
            Repeater {
                model: panel.periods
                delegate: Text {
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    leftPadding: 16
                    rightPadding: 16
                    horizontalAlignment: Text.AlignHCenter
                    text: (qsTr(modelData.period ?? ""))
                    font.pixelSize: 12
                    color: KitPalette.onSurface
                }
            }
        }
        Grid {
            id: cellGrid
            x: 16
            columns: panel.columns
            rowSpacing: 8
            columnSpacing: 4
            bottomPadding: 16
            readonly property real cellWidth: (panel.width - 32 - 4 * (panel.columns - 1)) / panel.columns
            Repeater {
                model: panel.cells
                delegate: LimitUsageCell {
                    required property var modelData
                    required property int index
                    width: cellGrid.cellWidth
                    height: cellGrid.cellWidth * 43 / 30
                    cell: modelData
                    even: index % 2 === 0
                }
            }
        }
    }
}
