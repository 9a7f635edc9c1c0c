pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Ui
import Zivra.Gold

// "Your profit", "Your lose" and, when not 0, "Total", in rials.
Row {
    id: chips

    required property GoldChartSection section

    spacing: 8
    padding: 4

    component Chip: Column {
        id: chip
        required property string caption
        required property string amount
        required property color tint
        property string name
        objectName: chip.name
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: chip.caption
            font.family: KitPalette.fontFamily
            font.pixelSize: 11
            color: KitPalette.onSurface
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: chip.amount + " " + qsTr("YER")
            font.family: KitPalette.fontFamily
            font.pixelSize: 13
            font.bold: true
            color: chip.tint
        }
    }
    component Divider: Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 1
        height: 12
        color: Qt.rgba(0, 0, 0, 0.26)
    }

    Chip {
        name: "goldScoreProfit"
        caption: qsTr("Your profit")
        amount: chips.section.profitText
        tint: "#4CAF50"
    }
    Divider {}
    Chip {
        name: "goldScoreLoss"
        caption: qsTr("Your lose")
        amount: chips.section.lossText
        tint: "#F44336"
    }
    Divider { visible: chips.section.showTotal }
    Chip {
        name: "goldScoreTotal"
        visible: chips.section.showTotal
        caption: qsTr("Total")
        amount: chips.section.totalText
        tint: chips.section.totalGain ? "#4CAF50" : "#F44336"
    }
}
