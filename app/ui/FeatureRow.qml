import QtQuick
import QtQuick.Layouts
import Zivra.Ui

// One benefit of the account-upgrade offer: a round icon and a title over a text.
RowLayout {
    id: row

    property string icon        // a code point of the icon font: "\ue163"
    property bool mirrorIcon: false // flipped in right-to-left text
    required property string titleKey
    required property string textKey
    property bool powerSaving: false

    spacing: 15

    Pill {
        Layout.alignment: Qt.AlignTop
        fill: KitPalette.primary
        powerSaving: row.powerSaving
        KitIcon {
            objectName: "featureIcon"
            glyph: row.icon
            size: 23
            color: KitPalette.onPrimary
            transform: Scale {
                origin.x: 11.5
                xScale: row.mirrorIcon && row.LayoutMirroring.enabled ? -1 : 1
            }
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        Layout.bottomMargin: 10
        spacing: 2
        Text {
            Layout.fillWidth: true
            text: (qsTr(row.titleKey))
            color: "black"
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font.family: KitPalette.fontFamily
            font.pixelSize: 18
            font.weight: Font.Bold
        }
        Text {
            Layout.fillWidth: true
            text: (qsTr(row.textKey))
            color: "black"
            wrapMode: Text.Wrap
            maximumLineCount: 5
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font.family: KitPalette.fontFamily
            font.pixelSize: 13
        }
    }
}
