pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui

// One financing order: number, product and note, its date with the status
// badge at the end corner, and the order and approved amounts below.
Column {
    id: tile

    required property int index
    required property string orderNo
    required property string productName
    required property string paymentReason
    required property string dateText
    required property string statusText
    required property color statusColor
    required property string orderAmount
    required property string approvedAmount
    required property string currency

    objectName: "financingOrder_" + tile.index

    Item {
        width: tile.width
        height: upper.implicitHeight + 16
        ColumnLayout {
            id: upper
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 8
            spacing: 2
            RowLayout {
                Layout.fillWidth: true
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    // Names in either script start on the reading side.
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: tile.orderNo
                        font.pixelSize: 10
                    }
                    Label {
                        objectName: "financingOrderProduct"
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        text: tile.productName
                        font.bold: true
                    }
                }
                Label {
                    Layout.alignment: Qt.AlignTop
                    text: tile.dateText
                    font.bold: true
                    font.pixelSize: 10
                }
                // Rounded on its lower left corner only: a rounded box
                // with the other three corners filled square.
                Item {
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: Math.max(100, badge.implicitWidth + 16)
                    Layout.preferredHeight: badge.implicitHeight + 8
                    Rectangle {
                        anchors.fill: parent
                        radius: 15
                        color: tile.statusColor
                    }
                    Rectangle {
                        width: parent.width
                        height: parent.height / 2
                        color: tile.statusColor
                    }
                    Rectangle {
                        x: parent.width / 2
                        width: parent.width / 2
                        height: parent.height
                        color: tile.statusColor
                    }
                    Label {
                        id: badge
                        objectName: "financingOrderStatus"
                        anchors.centerIn: parent
                        color: "white"
                        font.pixelSize: 11
                        text: qsTr(tile.statusText).toUpperCase()
                    }
                }
            }
            Label {
                Layout.fillWidth: true
                maximumLineCount: 2
                elide: Text.ElideRight
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                opacity: 0.8
                text: tile.paymentReason
            }
        }
    }
    Rectangle {
        width: tile.width
        height: lower.implicitHeight + 12
        color: KitPalette.dark ? KitPalette.surfaceContainerHigh : "#F5F5F5"
        RowLayout {
            id: lower
            anchors.fill: parent
            anchors.margins: 6
            spacing: 6
            Label { text: qsTr("Order amount"); font.pixelSize: 12; opacity: 0.7 }
            Label {
                objectName: "financingOrderAmount"
                Layout.fillWidth: true
                text: tile.orderAmount + " " + qsTr(tile.currency)
                font.bold: true
            }
            Label { text: qsTr("Approved amount"); font.pixelSize: 12; opacity: 0.7 }
            Label {
                Layout.fillWidth: true
                text: tile.approvedAmount + " " + qsTr(tile.currency)
                font.bold: true
            }
        }
    }
    SeparatorLine { width: tile.width }
}
