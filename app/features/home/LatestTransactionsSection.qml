pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Home
import Zivra.Ui

// The latest transactions of the chosen account, with its account picker
// and a link to the full report.
Column {
    id: section

    required property HomeController controller

    spacing: 8
    topPadding: 16

    Item {
        width: parent.width
        height: more.height
        Label {
            anchors.left: parent.left
            anchors.leftMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            font.bold: true
            text: qsTr("Latest transactions").toUpperCase()
        }
        Rectangle {
            id: more
            anchors.right: parent.right
            anchors.rightMargin: 24
            radius: 15
            color: KitPalette.primary
            width: moreLabel.implicitWidth + 24
            height: moreLabel.implicitHeight + 8
            Label {
                id: moreLabel
                anchors.centerIn: parent
                color: KitPalette.onPrimary
                text: qsTr("More").toUpperCase() + "  \u203a"
            }
            TapHandler {
                onTapped: if (section.controller) App.router.push("/app/reports/transactions/" + section.controller.selectedAccount)
            }
        }
    }

    KitComboBox {
        id: picker
        objectName: "transactionsAccountPicker"
        x: 16
        width: parent.width - 32
        // The page goes before its sections when a customer signs out.
        model: section.controller ? section.controller.transactionChoices : []
        // The shown text is the controller's, whatever index the box keeps
        // after its model changed (the mask toggled, a reload).
        displayText: section.controller ? section.controller.transactionChoiceText : ""
        currentIndex: section.controller ? section.controller.transactionChoiceIndex : -1
        onActivated: index => section.controller.chooseTransactionsAccount(index)
    }

    BusyIndicator {
        visible: section.controller !== null && section.controller.transactionsLoading
        anchors.horizontalCenter: parent.horizontalCenter
    }
    Label {
        visible: section.controller !== null && !section.controller.transactionsLoading && section.controller.transactions.count === 0
        width: parent.width - 32
        x: 16
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        topPadding: 24
        bottomPadding: 24
        text: qsTr("No activity found for this account ID for the specified period.")
    }
    Repeater {
        model: !section.controller || section.controller.transactionsLoading ? null : section.controller.transactions
        delegate: Item {
            id: row
            required property int index
            required property string date
            required property string description
            required property bool incoming
            required property string amount
            required property string currency
            objectName: "transactionRow" + index
            x: 28
            width: section.width - 56
            height: 52
            Column {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - amountRow.width - 8
                // Both lines start on the reading side, whatever their script.
                Label {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    font.pixelSize: 10
                    font.bold: true
                    text: row.date
                }
                Label {
                    objectName: "transactionDescription" + row.index
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    font.pixelSize: 14
                    opacity: 0.7
                    text: row.description
                }
            }
            Row {
                id: amountRow
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Label {
                    font.family: "MaterialIcons"
                    color: row.incoming ? "#4CAF50" : KitPalette.error
                    text: row.incoming ? "\ue5c7" : "\ue5c5"
                }
                Label {
                    font.bold: true
                    font.pixelSize: 16
                    color: row.incoming ? "#4CAF50" : KitPalette.error
                    text: row.amount
                }
                Label { font.pixelSize: 10; anchors.baseline: parent.children[1].baseline; text: row.currency }
            }
        }
    }
}
