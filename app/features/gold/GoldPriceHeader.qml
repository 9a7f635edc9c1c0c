pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zivra.Gold

// The sell and the buy price of one gold unit.
RowLayout {
    id: header

    required property GoldDashboardController controller

    spacing: 0
    Item { Layout.fillWidth: true }
    GoldValueLabel {
        objectName: "goldSellPrice"
        Layout.preferredWidth: 140
        caption: qsTr("Sell price").toUpperCase()
        captionColor: "#F44336"
        value: header.controller.sellPrice
        unit: header.controller.sellUnit
        alignment: Text.AlignRight
    }
    Rectangle {
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        width: 1
        height: 30
        color: Qt.rgba(0, 0, 0, 0.26)
    }
    GoldValueLabel {
        objectName: "goldBuyPrice"
        Layout.preferredWidth: 140
        caption: qsTr("Buy price").toUpperCase()
        captionColor: "#4CAF50"
        value: header.controller.buyPrice
        unit: header.controller.buyUnit
        alignment: Text.AlignLeft
    }
    Item { Layout.fillWidth: true }
}
