pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Flow

// The review sheet's content: the debit account chooser, the prepared rows
// and, when offered, "Add to continues payment list".
Item {
    id: sheet

    property TransactionFlowController flow

    objectName: "transactionSheet"
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        width: sheet.width
        spacing: 0

        Loader {
            Layout.fillWidth: true
            source: "qrc:/Zivra/Core/TransactionDetailsHeader.qml"
        }

        Item { Layout.preferredHeight: 20 }

        AppDropdown {
            id: chooser
            objectName: "accountChooser"
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            enabled: sheet.flow && !sheet.flow.busy && !sheet.flow.useGivenAccount
            opacity: sheet.flow && sheet.flow.useGivenAccount ? 0.8 : 1
            label: qsTr("Account")
            items: sheet.flow ? sheet.flow.accountItems : []
            value: sheet.flow ? sheet.flow.selectedAccountIndex : -1
            displayText: sheet.flow && sheet.flow.selectedAccountIndex < 0 ? sheet.flow.selectedAccountLabel : ""
            onPicked: (value) => sheet.flow.chooseAccount(value)
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 8
            Layout.preferredHeight: 1
            color: KitPalette.outline
            opacity: 0.4
        }

        Item {
            id: grid
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            implicitHeight: rowsFlow.implicitHeight

            Flow {
                id: rowsFlow
                objectName: "reviewRows"
                width: grid.width
                spacing: 8
                Repeater {
                    model: sheet.flow ? sheet.flow.rows : []
                    delegate: ReviewRowTile {
                        required property var modelData
                        required property int index
                        objectName: "reviewRow_" + index
                        row: modelData
                        gridWidth: grid.width
                        gold: sheet.flow ? sheet.flow.goldTheme : false
                    }
                }
            }

            Rectangle {
                objectName: "rowsBusy"
                anchors.fill: parent
                visible: sheet.flow ? sheet.flow.busy : false
                color: KitPalette.surface
                opacity: 0.7
                BusyIndicator {
                    anchors.centerIn: parent
                    running: parent.visible
                }
                MouseArea { anchors.fill: parent }
            }
        }

        Rectangle {
            visible: sheet.flow ? sheet.flow.showFavouriteOption : false
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 8
            Layout.preferredHeight: 1
            color: KitPalette.outline
            opacity: 0.4
        }

        // Laid out in the other direction than the language, the label in
        // the language's own.
        RowLayout {
            visible: sheet.flow ? sheet.flow.showFavouriteOption : false
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            LayoutMirroring.enabled: !(App.strings && App.strings.rightToLeft)
            LayoutMirroring.childrenInherit: false
            CheckBox {
                objectName: "favouriteCheck"
                checked: sheet.flow ? sheet.flow.addToFavourites : false
                onToggled: sheet.flow.addToFavourites = checked
            }
            Label {
                Layout.fillWidth: true
                text: qsTr("Add to continues payment list")
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                LayoutMirroring.enabled: App.strings ? App.strings.rightToLeft : false
            }
        }
    }
}
