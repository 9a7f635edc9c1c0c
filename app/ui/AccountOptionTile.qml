import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui

// A radio row of an account picker: label, number and balance, or the full
// currency name in green when the balance is absent.
RadioButton {
    id: tile

    required property string label
    required property string accountNumber
    property var balance            // a number, or undefined when absent
    property string currency: "YER"
    // Account rows of the detailed picker show the amount as the currency
    // table formats it; the others use whole rials.
    property bool tableFormatted: false

    readonly property int sign: Formatting.amountSign(tile.balance)
    readonly property bool hasBalance: tile.balance !== undefined && tile.balance !== null

    implicitHeight: Math.max(56, tile.contentItem.implicitHeight + 16)
    // The style puts the radio at the start side only for a control with a
    // text (else in the middle, over the row).
    text: tile.label

    // The balance with its smaller currency on one baseline.
    component BalanceText: Row {
        id: balanceText
        property string amount
        property string currency
        property color ink
        spacing: 0
        Text {
            anchors.baseline: currencyText.baseline
            text: balanceText.amount
            font.family: KitPalette.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: balanceText.ink
        }
        Text {
            id: currencyText
            text: balanceText.currency
            font.family: KitPalette.fontFamily
            font.pixelSize: 8
            font.weight: Font.DemiBold
            color: balanceText.ink
        }
    }

    // No ids inside: the content item is a deferred property.
    contentItem: Item {
        implicitWidth: children[0].implicitWidth + tile.indicator.width + tile.spacing
        implicitHeight: children[0].implicitHeight
        RowLayout {
            x: tile.mirrored ? 0 : tile.indicator.width + tile.spacing
            width: parent.width - tile.indicator.width - tile.spacing
            height: parent.height
            spacing: 8
            TitleSubtitleText {
                Layout.fillWidth: true
                title: tile.label
                subtitle: tile.accountNumber
                subtitleSize: 10
            }
            BalanceText {
                visible: tile.hasBalance
                amount: tile.tableFormatted ? Formatting.formattedAmount(Number(tile.balance), tile.currency)
                                            : Formatting.accountBalanceText(tile.balance, tile.currency)
                currency: " " + (qsTr(tile.currency !== "" ? tile.currency : "YER"))
                ink: tile.sign > 0 ? "#4CAF50" : tile.sign < 0 ? KitPalette.error : KitPalette.onSurface
            }
            Text {
                visible: !tile.hasBalance
                // The shown number is no full account number: the currency names it.
                text: (qsTr(tile.currency !== "" ? tile.currency + "-Full"
                                                                          : Formatting.currencyFullNameKey(tile.accountNumber)))
                font.family: KitPalette.fontFamily
                font.pixelSize: 12
                font.weight: Font.Light
                color: "#4CAF50"
            }
        }
    }
}
