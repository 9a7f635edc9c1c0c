import QtQuick
import QtQuick.Layouts
import Zivra.Ui

// An account as an entry of an account menu: label, number and balance.
RowLayout {
    id: entry

    required property string label
    required property string accountNumber
    property var balance
    property string currency: "YER"

    readonly property int sign: Formatting.amountSign(entry.balance)
    readonly property color amountColor: entry.sign > 0 ? "#4CAF50" : entry.sign < 0 ? KitPalette.error : KitPalette.onSurface

    spacing: 8

    TitleSubtitleText {
        Layout.fillWidth: true
        title: entry.label
        subtitle: entry.accountNumber
        titleSize: 16
    }
    Row {
        visible: entry.balance !== undefined && entry.balance !== null
        Text {
            anchors.baseline: code.baseline
            text: Formatting.accountBalanceText(entry.balance, entry.currency)
            font.family: KitPalette.fontFamily
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: entry.amountColor
        }
        Text {
            id: code
            text: " " + (qsTr(entry.currency !== "" ? entry.currency : "YER"))
            font.family: KitPalette.fontFamily
            font.pixelSize: 10
            font.weight: Font.DemiBold
            color: entry.amountColor
        }
    }
}
