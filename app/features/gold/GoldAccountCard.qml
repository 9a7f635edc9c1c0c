pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui

// One gold account: its linked money account (chosen here), the karat,
// the gold balance and its current value.
Rectangle {
    id: card

    required property string goldNumber
    required property string karatName
    required property string balanceText
    required property string balanceUnit
    required property string currentValue
    required property string currentValueUnit
    required property var linkedChoices
    required property string linkedValue
    signal linkedPicked(string value)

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

        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 16
            implicitHeight: panel.implicitHeight + 8
            radius: 12
            color: Qt.rgba(1, 1, 1, 0.55)
            Column {
                id: panel
                x: 8
                y: 4
                width: parent.width - 16
                spacing: 2
                Text {
                    width: parent.width
                    text: qsTr("My account for gold exchange")
                    font.family: KitPalette.fontFamily
                    font.pixelSize: 12
                    color: "#5A4200"
                }
                AppDropdown {
                    objectName: "goldLinkedAccount"
                    width: parent.width
                    label: qsTr("Account")
                    dense: true
                    items: card.linkedChoices
                    value: card.linkedValue
                    onPicked: value => card.linkedPicked(value)
                }
            }
        }
        Image {
            Layout.fillWidth: true
            Layout.preferredHeight: 100
            Layout.topMargin: 8
            fillMode: Image.PreserveAspectFit
            source: App.assetUrl("assets/images/golds/gold_bar.svg")
            sourceSize.height: 100
        }
        GoldKaratName {
            objectName: "goldKaratName"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            text: card.karatName
            // Between its sweeps the name rests on a dark ink that reads on
            // the card's gradient (the pale default vanished on the gold).
            baseColor: "#1F1600"
        }
        SeparatorLine {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 8
            color: Qt.rgba(0, 0, 0, 0.3)
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            GoldValueLabel {
                objectName: "goldBalance"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                caption: qsTr("Gold balance")
                value: card.balanceText
                unit: card.balanceUnit
                captionColor: "#4A3500"
                valueColor: "#1F1600"
            }
            GoldValueLabel {
                objectName: "goldCurrentValue"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                caption: qsTr("Current value")
                value: card.currentValue
                unit: card.currentValueUnit
                captionColor: "#4A3500"
                valueColor: "#1F1600"
            }
        }
    }
}
