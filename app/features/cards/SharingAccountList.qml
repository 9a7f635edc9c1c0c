pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui
import Zivra.Cards

// The accounts a sharing page offers: account tiles, at most 230 pixels
// high with a visible scroll bar, the chosen one marked.
ListView {
    id: list

    required property SharingFormController controller
    property string namePrefix: "sharingAccount_"

    width: 320
    height: Math.min(230, contentHeight)
    clip: true
    spacing: 16
    model: list.controller.accountItems
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn; visible: list.contentHeight > list.height }
    delegate: AccountOptionTile {
        required property var modelData
        required property int index
        objectName: list.namePrefix + index
        // Clear of the scroll bar, which is on the left in right-to-left.
        x: list.LayoutMirroring.enabled ? 12 : 0
        width: list.width - 12
        label: modelData.label
        accountNumber: modelData.accountNumber
        balance: modelData.balance
        currency: modelData.currency
        checked: index === list.controller.accountIndex
        onClicked: list.controller.selectAccount(index)
    }
}
