pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui

// The loan request's notice: "Our dear customer", the question in a
// rounded box of the theme's colour, and the bank's confirmation text.
Column {
    id: notice

    width: parent ? parent.width : 300
    spacing: 12

    Label {
        width: notice.width
        horizontalAlignment: Text.AlignHCenter
        font.bold: true
        font.pixelSize: 18
        text: qsTr("Our dear customer")
    }
    Rectangle {
        width: notice.width
        height: question.implicitHeight + 24
        radius: 20
        color: KitPalette.primary
        Label {
            id: question
            anchors.centerIn: parent
            width: parent.width - 24
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: "white"
            text: qsTr("If yes then you can continue")
        }
    }
    Label {
        objectName: "loanNoticeText"
        width: notice.width
        wrapMode: Text.Wrap
        lineHeight: 1.5
        text: qsTr("Eloan confirmation message")
    }
}
