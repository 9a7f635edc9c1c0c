import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Home

// One account across the window: type, number, balance (masked while the
// host hides balances; a tap toggles it), status, branch and currency, and
// the shortcuts to its report and its details. The host is any controller
// with balancesHidden, a progress notifier and a border flag.
ProgressBorderCard {
    id: card

    // {number, typeLabel, balance, currency, status, active, gold, branchCurrency}
    required property var account
    required property QtObject host

    function t(key) { return App.strings ? App.strings.tr(key) : key }

    objectName: "accountCard_" + account.number
    width: parent ? parent.width : 360
    height: 150
    radius: 0
    progress: card.host && card.host.balanceRevealNotifier ? card.host.balanceRevealNotifier.progress : 0
    borderEnabled: card.host ? card.host.borderEnabled === true : false

    Rectangle {
        anchors.fill: parent
        anchors.margins: 8
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: card.account.gold ? App.theme.secondary : App.theme.primary }
            GradientStop { position: 1; color: card.account.gold ? App.theme.primary : App.theme.secondary }
        }
        RowLayout {
            anchors.fill: parent
            anchors.margins: 12
            ColumnLayout {
                Layout.fillWidth: true
                Label { color: "white"; text: card.account.typeLabel }
                Label { color: "white"; text: String(card.account.number).toUpperCase() }
                RowLayout {
                    ToolButton {
                        objectName: "cardReport_" + card.account.number
                        font.family: "Material Icons"; text: "\ue889"; Material.foreground: "white"
                        onClicked: App.router.push("/app/reports/transactions/" + encodeURIComponent(card.account.number))
                    }
                    ToolButton {
                        objectName: "cardDetails_" + card.account.number
                        font.family: "Material Icons"; text: "\ue88e"; Material.foreground: "white"
                        onClicked: App.router.push("/app/account/" + encodeURIComponent(card.account.number))
                    }
                    Rectangle {
                        radius: 8
                        color: card.account.status === "ACTIVE" ? "#4CAF50" : "#F44336"
                        implicitWidth: status.implicitWidth + 12
                        implicitHeight: status.implicitHeight + 4
                        Label { id: status; anchors.centerIn: parent; color: "white"; text: card.t(card.account.status).toUpperCase() }
                    }
                }
            }
            ColumnLayout {
                Label {
                    objectName: "cardBalance_" + card.account.number
                    LayoutMirroring.enabled: false
                    color: "white"
                    font.bold: true
                    text: HomeLayout.maskRange(card.host.balancesHidden, card.account.balance) + " "
                          + HomeLayout.maskRange(card.host.balancesHidden, card.t(card.account.currency))
                    TapHandler { onTapped: card.host.balancesHidden = !card.host.balancesHidden }
                }
                Label { color: "white"; text: card.t(card.account.branchCurrency).toUpperCase() }
            }
        }
    }
}
