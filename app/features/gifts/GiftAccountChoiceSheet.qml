pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui
import Zivra.Gifts

// "selectAccount": the accounts a gift may be claimed into, the first chosen.
Column {
    id: sheet

    required property GiftAccountChoice choice

    objectName: "giftAccountChoiceSheet"
    width: parent ? parent.width : 360
    spacing: 8

    Label {
        width: sheet.width
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 18
        font.bold: true
        text: qsTr("selectAccount")
    }
    ListView {
        width: sheet.width
        height: Math.min(contentHeight, 360)
        clip: true
        model: sheet.choice.accounts
        delegate: AccountTile {
            required property var modelData
            required property int index
            objectName: "claimAccount_" + index
            width: ListView.view.width
            label: modelData.label
            accountNumber: modelData.number
            balance: modelData.balance
            currency: modelData.currency
            checked: index === sheet.choice.selectedIndex
            onClicked: sheet.choice.selectedIndex = index
        }
    }
}
