pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui
import Zivra.Cards

// How the token is shared: "QR" or "Link".
Column {
    id: choice

    required property SharingFormController controller

    width: 320
    spacing: 4
    Repeater {
        model: [{ value: "qr", text: "QR", glyph: "\uef6b" }, { value: "link", text: "Link", glyph: "\ue157" }]
        delegate: RadioDelegate {
            id: row
            required property var modelData
            objectName: "shareType_" + row.modelData.value
            width: choice.width
            checked: choice.controller.shareType === row.modelData.value
            contentItem: Row {
                spacing: 12
                leftPadding: row.mirrored ? 0 : row.indicator.width + row.spacing
                rightPadding: row.mirrored ? row.indicator.width + row.spacing : 0
                KitIcon { glyph: row.modelData.glyph; color: KitPalette.primary; anchors.verticalCenter: parent.verticalCenter }
                Label { text: qsTr(row.modelData.text); anchors.verticalCenter: parent.verticalCenter }
            }
            onClicked: choice.controller.shareType = row.modelData.value
        }
    }
}
