pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui
import Zivra.Cards

// The statement period dialog's fields: "From date" and "To date", each
// read-only and picked from a calendar, each required.
Column {
    id: view

    required property StatementPeriod period
    property string title

    spacing: 12
    width: 300

    Label {
        anchors.horizontalCenter: parent.horizontalCenter
        font.bold: true
        font.pixelSize: 18
        text: qsTr(view.title)
    }

    Repeater {
        model: [
            { field: "start", label: "From date" },
            { field: "end", label: "To date" }
        ]
        delegate: Column {
            id: entry
            required property var modelData
            readonly property bool start: entry.modelData.field === "start"
            width: view.width
            spacing: 2
            TextField {
                objectName: entry.start ? "statementFromField" : "statementToField"
                width: parent.width
                readOnly: true
                placeholderText: qsTr(entry.modelData.label)
                text: entry.start ? view.period.fromDate : view.period.toDate
                rightPadding: 36
                KitIcon {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: KitIcons.calendar
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: view.period.requestPick(entry.modelData.field)
                }
            }
            Text {
                objectName: entry.start ? "statementFromError" : "statementToError"
                visible: text !== ""
                color: KitPalette.error
                font.pixelSize: 12
                text: qsTr(entry.start ? view.period.fromError : view.period.toError)
            }
        }
    }
}
