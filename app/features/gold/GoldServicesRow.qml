pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Ui
import Zivra.Gold

// The gold services of the account's karat, each a round icon over its name.
Rectangle {
    id: band

    required property GoldListModel services
    signal tapped(int index)

    implicitHeight: flow.implicitHeight + 32
    gradient: Gradient {
        GradientStop { position: 0; color: Qt.rgba(1, 0.84, 0, 0.1) }
        GradientStop { position: 1; color: "transparent" }
    }

    Flow {
        id: flow
        y: 16
        width: GoldLayout.servicesWidth(band.width - 16, band.services.count, 76, flow.spacing)
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: GoldLayout.servicesSpacing(band.width, band.services.count)
        Repeater {
            model: band.services
            delegate: Column {
                id: item
                required property int index
                required property string name
                required property string icon
                required property bool enabled
                objectName: "goldService_" + item.index
                width: 76
                spacing: 6
                opacity: item.enabled ? 1 : 0.55
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 48
                    height: 48
                    radius: 24
                    color: item.index % 2 === 0 ? KitPalette.surface : Qt.rgba(0.72, 0.53, 0.04, 0.12)
                    border.width: 1
                    border.color: Qt.rgba(0.72, 0.53, 0.04, 0.3)
                    Text {
                        anchors.centerIn: parent
                        text: item.icon
                        font.family: "Material Icons"
                        font.pixelSize: 26
                        color: "#B8860B"
                    }
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    text: item.name
                    font.family: KitPalette.fontFamily
                    font.pixelSize: 11
                    font.bold: true
                    color: KitPalette.onSurface
                }
                TapHandler { onTapped: band.tapped(item.index) }
            }
        }
    }
}
