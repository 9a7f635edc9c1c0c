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

    // The icon and label centred in the pill in both directions.
    component PillContent: Item {
        id: content
        property string icon
        property string text
        property color color
        implicitWidth: pill.implicitWidth
        implicitHeight: pill.implicitHeight
        Row {
            id: pill
            anchors.centerIn: parent
            spacing: 6
            Text {
                visible: content.icon !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: content.icon
                font.family: "MaterialIcons"
                font.pixelSize: 18
                color: content.color
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: content.text
                font.family: KitPalette.fontFamily
                font.pixelSize: 14
                color: content.color
            }
        }
    }

    Repeater {
        model: segments.labels
        delegate: KitButton {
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
            contentItem: PillContent {
                icon: segments.icons.length > segment.index ? segments.icons[segment.index] : ""
                text: segment.modelData
                color: segment.checked ? KitPalette.onPrimary : KitPalette.primary
            }
            onClicked: segments.chosen(segment.index)
        }
    }
}
