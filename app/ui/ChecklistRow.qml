import QtQuick
import QtQuick.Layouts
import Zivra.Ui

// One rule of the password checklist.
RowLayout {
    id: row

    required property bool met
    required property bool highlight
    required property string label
    required property string value

    readonly property color textColor: !row.met && row.highlight ? KitPalette.error
                                                                 : KitPalette.withAlpha(KitPalette.onSurface, 0.7)
    spacing: 6

    KitIcon {
        size: 12
        glyph: row.met ? "\ue86c" : row.highlight ? "\ue5c9" : "\ue836"
        color: row.met ? "#388E3C" : row.highlight ? KitPalette.error : KitPalette.onSurface
    }
    Text {
        Layout.fillWidth: true
        text: (qsTr(row.label))
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
        font.family: KitPalette.fontFamily
        font.pixelSize: 12
        color: row.textColor
    }
    Text {
        // Read left to right in Arabic too ("#*&" stays in its order).
        text: "\u200E" + row.value
        font.family: KitPalette.fontFamily
        font.pixelSize: 12
        color: row.textColor
    }
}
