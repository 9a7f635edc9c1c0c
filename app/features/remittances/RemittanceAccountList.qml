pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui

// The accounts a remittance form offers (at most 230 px high, scrolling
// with a visible bar), the chosen one marked.
ListView {
    id: list

    property var accounts: []
    property int selectedIndex: -1
    property string prefix: "remittanceAccount_"
    signal chosen(int index)

    width: parent ? parent.width : 0
    implicitHeight: Math.min(contentHeight, 230)
    height: implicitHeight
    clip: true
    interactive: contentHeight > height
    ScrollBar.vertical: ScrollBar { policy: list.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }
    model: list.accounts
    delegate: AccountTile {
        required property var modelData
        required property int index
        objectName: list.prefix + index
        width: Math.min(list.width - (list.interactive ? 12 : 0), 560)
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
