pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui

// A list of account tiles with one marked as chosen. It shows every row
// whole, however tall the rows come out (Arabic text sets them taller): the
// page around it scrolls, not a short box that cuts a row.
ListView {
    id: list

    property var accounts: []
    property int selectedIndex: -1
    property string prefix: "account_"
    signal chosen(int index)

    width: parent ? parent.width : 0
    implicitHeight: contentHeight
    height: implicitHeight
    // The wheel goes on to the page.
    interactive: false
    model: list.accounts
    delegate: AccountTile {
        required property var modelData
        required property int index
        objectName: list.prefix + index
        width: Math.min(list.width, 560)
        // A vertical list places its rows at x 0 in both directions: a
        // narrower row starts on the reading side.
        x: list.effectiveLayoutDirection === Qt.RightToLeft ? list.width - width : 0
        label: modelData.label
        accountNumber: modelData.number
        balance: modelData.balance
        currency: modelData.currency
        checked: index === list.selectedIndex
        onClicked: list.chosen(index)
    }
}
