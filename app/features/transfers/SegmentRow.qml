pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui

// Two segments side by side; the chosen one filled.
Row {
    id: segments
    property var labels: []
    property var icons: []
    property int current: -1
    property string prefix
    signal chosen(int index)
    spacing: 8
    Repeater {
        model: segments.labels
        delegate: Button {
            id: segment
            required property string modelData
            required property int index
            objectName: segments.prefix + segment.index
            checkable: true
            checked: segment.index === segments.current
            text: segment.modelData
            background: Rectangle {
                implicitWidth: 120
                implicitHeight: 40
                radius: 20
                color: segment.checked ? KitPalette.primary : "transparent"
                border.width: 1
                border.color: KitPalette.primary
            }
            // The icon and label centred in the pill in both directions.
            contentItem: Item {
                implicitWidth: pill.implicitWidth
                implicitHeight: pill.implicitHeight
                Row {
                    id: pill
                    anchors.centerIn: parent
                    spacing: 6
                    Text {
                        visible: segments.icons.length > segment.index
                        anchors.verticalCenter: parent.verticalCenter
                        text: segments.icons.length > segment.index ? segments.icons[segment.index] : ""
                        font.family: "MaterialIcons"
                        font.pixelSize: 18
                        color: segment.checked ? KitPalette.onPrimary : KitPalette.primary
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: segment.modelData
                        font.family: KitPalette.fontFamily
                        font.pixelSize: 14
                        color: segment.checked ? KitPalette.onPrimary : KitPalette.primary
                    }
                }
            }
            onClicked: segments.chosen(segment.index)
        }
    }
}
