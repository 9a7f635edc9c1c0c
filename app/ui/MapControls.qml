pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui

// The two floating buttons over the branch and ATM map: map layers and my
// location, at the map's top-end corner.
Column {
    id: controls

    signal layers()
    signal myLocation()

    anchors.top: parent ? parent.top : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.topMargin: 24
    anchors.rightMargin: 8
    spacing: 8

    Repeater {
        model: [{ tag: "layers", icon: "\ue53b" }, { tag: "myLocation", icon: "\ue55c" }]
        delegate: RoundButton {
            id: button
            required property var modelData
            objectName: modelData.tag
            width: 40
            height: 40
            background: Rectangle {
                radius: 20
                color: button.down ? Qt.darker(KitPalette.surface, 1.1) : KitPalette.surface
                border.width: 1
                border.color: KitPalette.divider
            }
            Accessible.name: (qsTr(modelData.tag))
            contentItem: KitIcon { glyph: button.modelData.icon; size: 24 }
            onClicked: modelData.tag === "layers" ? controls.layers() : controls.myLocation()
        }
    }
}
