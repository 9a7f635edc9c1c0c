pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui
import Zivra.Home

// One account: the balance (hidden until tapped, for 15 seconds), type,
// number, status and branch, and its actions: report, details, pin.
ProgressBorderCard {
    id: card

    // The card's row of the carousel's model.
    required property int index
    required property string number
    required property string balance
    required property string currency
    required property string typeLabel
    required property string branchCurrency
    required property string status
    required property bool active
    required property bool gold
    required property bool activatable
    required property HomeController controller

    readonly property bool pinned: App.controller.pinnedAccount !== "" && App.controller.pinnedAccount === number

    objectName: "accountCard_" + number
    radius: 23
    progress: controller ? controller.balanceRevealNotifier.progress : 0
    borderEnabled: controller !== null && index === controller.carouselPage

    Rectangle {
        anchors.fill: parent
        radius: 23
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
                objectName: "balanceLine_" + card.number
                LayoutMirroring.enabled: false
                x: card.LayoutMirroring.enabled ? details.width - width : 0
                color: "white"
                font.pixelSize: 24
                font.bold: true
                text: card.controller ? HomeLayout.balanceLine(card.controller.balancesHidden, card.balance,
                                                               card.currency) : ""
                TapHandler { onTapped: card.controller.toggleBalances() }
            }
            Label { anchors.left: parent.left; color: "white"; text: card.typeLabel }
            TextEdit {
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
                Rectangle {
                    radius: 8
                    color: "#33FFFFFF"
                    width: branchLabel.implicitWidth + 12
                    height: branchLabel.implicitHeight + 4
                    Label { id: branchLabel; anchors.centerIn: parent; color: "white"; font.pixelSize: 11; text: card.branchCurrency }
                }
            }
        }
        Row {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 8
            ToolButton {
                font.family: "MaterialIcons"
                text: "\ue889"
                Material.foreground: "white"
                onClicked: App.router.push("/app/reports/transactions/" + card.number)
            }
            ToolButton {
                font.family: "MaterialIcons"
                text: "\ue88e"
                Material.foreground: "white"
                onClicked: App.router.push("/app/account/" + card.number)
            }
            ToolButton {
                objectName: "pinButton_" + card.number
                font.family: "MaterialIcons"
                text: "\uf10d" // the font has no outlined pin: unpinned draws it faded
                opacity: card.pinned ? 1 : 0.55
                Material.foreground: "white"
                ToolTip.visible: pressed
                ToolTip.timeout: 3000
                ToolTip.text: qsTr("Pin/Unpin account")
                onClicked: card.controller.togglePin(card.number)
            }
        }
    }
}
