pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui
import Zivra.Bills

// What the switch said about the subscriber: two cells a row, each its
// label over its value; headers highlighted, a failure on the error colour,
// and the bill entries behind "Bill Details".
Column {
    id: table

    required property ServiceDetailsController controller

    visible: rows.count > 0

    Repeater {
        id: rows
        model: table.controller.summary
        delegate: Rectangle {
            id: row
            required property int index
            required property string kind
            required property string firstLabel
            required property string firstValue
            required property string secondLabel
            required property string secondValue
            objectName: "inquiryRow_" + row.index
            width: table.width
            height: cells.implicitHeight + 16
            color: row.kind === "header" ? KitPalette.primaryContainer
                 : row.kind === "error" ? Qt.rgba(KitPalette.error.r, KitPalette.error.g, KitPalette.error.b, 0.12)
                 : "transparent"

            Row {
                id: cells
                x: 8
                y: 8
                width: parent.width - 16
                Column {
                    width: cells.width / 2
                    Label {
                        visible: row.firstLabel !== "" && row.kind !== "button"
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.WordWrap
                        font.bold: true
                        text: qsTr(row.firstLabel)
                    }
                    Label {
                        objectName: "inquiryValue_" + row.index + "_0"
                        visible: row.firstValue !== "" && row.kind !== "button"
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.WordWrap
                        text: row.firstValue
                    }
                    Label {
                        visible: row.kind === "button"
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.WordWrap
                        color: KitPalette.error
                        text: qsTr(row.firstValue)
                    }
                }
                Column {
                    width: cells.width / 2
                    Label {
                        visible: row.secondLabel !== "" && row.kind !== "button"
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.WordWrap
                        font.bold: true
                        text: qsTr(row.secondLabel)
                    }
                    Label {
                        objectName: "inquiryValue_" + row.index + "_1"
                        visible: row.secondValue !== ""
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.WordWrap
                        text: row.secondValue
                    }
                    KitButton {
                        objectName: "billDetailsButton"
                        visible: row.kind === "button"
                        text: qsTr("Bill Details")
                        onClicked: table.controller.showBillDetails()
                    }
                }
            }
            SeparatorLine {
                anchors.bottom: parent.bottom
                width: parent.width
            }
        }
    }
}
