pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Gold

// One karat of the showcase on the gold gradient: the bar picture, the
// karat's name and its sell and buy price of one unit.
Rectangle {
    id: card

    required property string karatName
    required property string sellPrice
    required property string sellUnit
    required property string buyPrice
    required property string buyUnit

    radius: 16
    clip: true
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: "#FFD700" }
        GradientStop { position: 1; color: "#B8860B" }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        Image {
            Layout.fillWidth: true
            Layout.preferredHeight: 110
            Layout.topMargin: 12
            fillMode: Image.PreserveAspectFit
            source: App.assetUrl("assets/images/golds/gold_bar.svg")
            sourceSize.height: 110
        }
        GoldKaratName {
            objectName: "goldTypeName"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            text: card.karatName
        }
        SeparatorLine {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 8
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0
            Item { Layout.fillWidth: true }
            GoldValueLabel {
                objectName: "goldTypeSell"
                caption: qsTr("Sell price").toUpperCase()
                captionColor: "#8B0000"
                value: card.sellPrice
                unit: card.sellUnit
                alignment: Text.AlignRight
            }
            Rectangle {
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                width: 1
                height: 30
                color: Qt.rgba(0, 0, 0, 0.26)
            }
            GoldValueLabel {
                objectName: "goldTypeBuy"
                caption: qsTr("Buy price").toUpperCase()
                captionColor: "#1B5E20"
                value: card.buyPrice
                unit: card.buyUnit
                alignment: Text.AlignLeft
            }
            Item { Layout.fillWidth: true }
        }
    }
}
