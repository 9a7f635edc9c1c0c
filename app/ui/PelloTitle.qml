pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Ui

// The product title of the account-upgrade offer with its two tier pills.
Flow {
    id: title

    property color firstPillColor: KitPalette.primary
    // The app's power-saving setting: the pills' shadow turns to a faint grey.
    property bool powerSaving: false

    spacing: 2

    Text {
        text: (qsTr("Pello"))
        color: "black"
        font.family: KitPalette.fontFamily
        font.pixelSize: 35
        font.weight: Font.Bold
    }
    Repeater {
        model: [{ key: "Gray", fill: title.firstPillColor, ink: "black" }, { key: "Blue", fill: "#2196F3", ink: "white" }]
        delegate: Item {
            id: slot
            required property var modelData
            width: pill.width + 10
            height: pill.height + 20
            Pill {
                id: pill
                x: 5
                y: 20
                fill: slot.modelData.fill
                powerSaving: title.powerSaving
                horizontalPadding: 12
                verticalPadding: 5
                Text {
                    text: (qsTr(slot.modelData.key))
                    color: slot.modelData.ink
                    font.family: KitPalette.fontFamily
                    font.pixelSize: 16
                    font.weight: Font.Bold
                }
            }
        }
    }
}
