pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Gold

// "Grow your wealth": the account's bars with their counts; a tap opens the
// levels page.
Item {
    id: card

    required property GoldListModel bars
    signal tapped()

    objectName: "goldLevelsCard"
    implicitHeight: content.implicitHeight + 16

    Column {
        id: content
        width: parent.width
        spacing: 24

        RowLayout {
            width: parent.width
            Item { Layout.preferredWidth: 48 }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Grow your wealth")
                font.family: KitPalette.fontFamily
                font.pixelSize: 16
                font.bold: true
                color: "#B8860B"
            }
            Rectangle {
                Layout.rightMargin: 24
                Layout.leftMargin: 24
                width: 24
                height: 24
                radius: 12
                color: Qt.rgba(0.996, 0.875, 0.635, 0.5)
                Text {
                    id: arrow
                    anchors.centerIn: parent
                    // Forward is toward the reading side's end.
                    text: card.LayoutMirroring.enabled ? "\ue5e0" : "\ue5e1"
                    font.family: "Material Icons"
                    font.pixelSize: 14
                    color: "#B8860B"
                }
            }
        }
        Flow {
            x: 32
            width: parent.width - 64
            spacing: 4
            Repeater {
                model: card.bars
                delegate: Item {
                    id: bar
                    required property string image
                    required property int count
                    required property bool isBadge
                    readonly property real side: GoldLayout.levelsItemSide(card.Window.width, card.bars.count, bar.isBadge)
                    width: bar.side + 8
                    height: bar.side + 8
                    Image {
                        anchors.centerIn: parent
                        width: bar.side
                        height: bar.side
                        fillMode: Image.PreserveAspectFit
                        source: App.assetUrl(bar.image)
                        sourceSize.width: bar.side
                    }
                    Rectangle {
                        visible: bar.count > 0
                        anchors.top: parent.top
                        anchors.right: parent.right
                        width: Math.max(16, countText.implicitWidth + 6)
                        height: 16
                        radius: 8
                        color: KitPalette.primary
                        Text {
                            id: countText
                            anchors.centerIn: parent
                            text: bar.count
                            font.pixelSize: 10
                            color: KitPalette.onPrimary
                        }
                    }
                }
            }
        }
    }
    TapHandler { onTapped: card.tapped() }
}
