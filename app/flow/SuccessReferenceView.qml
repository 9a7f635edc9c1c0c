import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Flow
import Zivra.Ui

// The success dialog's reference lines; the id and "Click here to copy"
// put the id on the clipboard.
Item {
    id: view

    property TransactionFlowController flow
    property string referenceNumber
    property string referenceLabel
    property string externalReferenceId

    objectName: "successReference"
    implicitWidth: 280
    implicitHeight: column.implicitHeight + 16

    Column {
        id: column
        x: 8
        y: 8
        width: view.width - 16
        spacing: 4

        Label {
            objectName: "referenceNumberLine"
            visible: view.referenceNumber !== ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            lineHeight: 1.5
            text: qsTr("Reference Number")
        }
        Label {
            objectName: "referenceNumberValue"
            visible: view.referenceNumber !== ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            lineHeight: 1.5
            color: KitPalette.primary
            text: view.referenceNumber
        }
        Label {
            objectName: "referenceLabel"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            lineHeight: 1.5
            text: qsTr(view.referenceLabel)
        }
        Label {
            objectName: "externalReferenceId"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAnywhere
            lineHeight: 1.5
            color: KitPalette.primary
            text: view.externalReferenceId
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: view.flow.copyReference(view.externalReferenceId)
            }
        }
        Label {
            objectName: "copyReference"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            lineHeight: 1.5
            text: qsTr("Click here to copy")
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: view.flow.copyReference(view.externalReferenceId)
            }
        }
    }
}
