import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui

// The review sheet's title: "Transaction details", centred.
Item {
    id: header

    implicitHeight: 32 + title.implicitHeight

    Label {
        id: title
        objectName: "transactionDetailsTitle"
        y: 32
        x: 0
        width: header.width
        leftPadding: 32
        rightPadding: 32
        topPadding: 8
        bottomPadding: 8
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.pixelSize: 20
        font.bold: true
        color: KitPalette.onSurface
        text: qsTr("Transaction details")
    }
}
