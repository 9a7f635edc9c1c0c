pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui
import Zivra.Home

// One account's card: the balance line (masked while hidden, a tap shows
// or hides it), the account type, number, status, branch and currency, and
// the shortcuts to its transactions report and its details. The home's
// card adds its pin and the activation offer.
ProgressBorderCard {
    id: card

    property string number
    property string balance
    property string currency
    property string typeLabel
    property string branchCurrency
    property string status
    property bool active
    property bool gold
    property bool activatable
    property bool balanceHidden: true
    property bool pinnable: false
    property bool pinned: false
    // The names tests and the pages find the lines by.
    property string balanceName: "balanceLine_" + card.number
    property string numberName: "accountNumber_" + card.number

    signal balanceTapped()
    signal pinTapped()

    radius: 23

    Rectangle {
        anchors.fill: parent
        radius: card.radius
        gradient: Gradient {
            GradientStop { position: 0; color: card.gold ? "#B8860B" : KitPalette.primary }
            GradientStop { position: 1; color: card.gold ? "#DAA520" : KitPalette.secondary }
        }

        Column {
            id: details
            x: 20
            y: 16
            width: parent.width - 40
            spacing: 6
            // A column does not mirror its rows: each line keeps to the side
            // the reading direction starts from.
            Label {
                objectName: card.balanceName
                LayoutMirroring.enabled: false
                x: card.LayoutMirroring.enabled ? details.width - width : 0
                color: "white"
                font.pixelSize: 24
                font.bold: true
                text: HomeLayout.balanceLine(card.balanceHidden, card.balance, card.currency)
                TapHandler { onTapped: card.balanceTapped() }
            }
            Label { objectName: "accountType_" + card.number; anchors.left: parent.left; color: "white"; text: card.typeLabel }
            TextEdit {
                objectName: card.numberName
                anchors.left: parent.left
                readOnly: true
                selectByMouse: true
                color: "white"
                text: card.number
            }
            Row {
                anchors.left: parent.left
                spacing: 8
                Rectangle {
                    radius: 8
                    color: card.active ? "#4CAF50" : "#F44336"
                    width: statusLabel.implicitWidth + 12
                    height: statusLabel.implicitHeight + 4
                    Label { id: statusLabel; anchors.centerIn: parent; color: "white"; font.pixelSize: 11; text: card.status }
                }
                Rectangle {
                    visible: card.activatable
                    radius: 8
                    color: "#E91E63"
                    width: activateLabel.implicitWidth + 12
                    height: activateLabel.implicitHeight + 4
                    Label { id: activateLabel; anchors.centerIn: parent; color: "white"; font.pixelSize: 11; text: qsTr("Activate Now") }
                }
                // The branch and currency strip in the theme's primary pair
                // (the other way round on gold): a pale strip vanished where
                // the gradient turns light.
                Rectangle {
                    objectName: "accountBranchStrip_" + card.number
                    radius: 8
                    color: card.gold ? KitPalette.onPrimary : KitPalette.primary
                    width: branchLabel.implicitWidth + 12
                    height: branchLabel.implicitHeight + 4
                    Label {
                        id: branchLabel
                        objectName: "accountBranch_" + card.number
                        anchors.centerIn: parent
                        color: card.gold ? KitPalette.primary : KitPalette.onPrimary
                        font.pixelSize: 11
                        text: card.branchCurrency
                    }
                }
            }
        }
        Row {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 8
            ToolButton {
                objectName: "accountReport_" + card.number
                font.family: "MaterialIcons"
                text: "\ue889"
                Material.foreground: "white"
                onClicked: App.router.push("/app/reports/transactions/" + card.number)
            }
            ToolButton {
                objectName: "accountDetails_" + card.number
                font.family: "MaterialIcons"
                text: "\ue88e"
                Material.foreground: "white"
                onClicked: App.router.push("/app/account/" + card.number)
            }
            ToolButton {
                objectName: "pinButton_" + card.number
                visible: card.pinnable
                font.family: "MaterialIcons"
                text: "\uf10d" // the font has no outlined pin: unpinned draws it faded
                opacity: card.pinned ? 1 : 0.55
                Material.foreground: "white"
                ToolTip.visible: pressed
                ToolTip.timeout: 3000
                ToolTip.text: qsTr("Pin/Unpin account")
                onClicked: card.pinTapped()
            }
        }
    }
}
