pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material

// A card's balance line: a spinner while the inquiry runs, else the
// balance (masked until revealed) and its currency; a tap reveals or masks.
Item {
    id: line

    required property string balance
    required property string currency
    required property bool loading
    property int index
    property color textColor: "black"
    signal tapped()

    implicitWidth: line.loading ? 28 : label.implicitWidth + 32
    implicitHeight: line.loading ? 28 : label.implicitHeight

    BusyIndicator {
        anchors.centerIn: parent
        width: 28
        height: 28
        visible: line.loading
        running: line.loading
    }
    Text {
        id: label
        objectName: "cardBalanceText_" + line.index
        anchors.centerIn: parent
        visible: !line.loading
        textFormat: Text.StyledText
        font.family: "monospace"
        font.weight: Font.DemiBold
        font.pixelSize: 18
        color: line.textColor
        text: line.balance + " <font size=\"2\">" + qsTr(line.currency) + "</font>"
        MouseArea {
            anchors.fill: parent
            anchors.margins: -8
            cursorShape: Qt.PointingHandCursor
            onClicked: line.tapped()
        }
    }
}
