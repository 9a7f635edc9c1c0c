import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui

// One option of a chip or list strip: its main text, the part after the
// last "#" framed, a check mark when marked and chosen, an info mark with a
// description.
Rectangle {
    id: chip

    required property var option
    property bool chosen: false
    property bool listStyle: false
    // The framed part, its currency named in the customer's language.
    readonly property string sideShown: (chip.option.sideCurrency ?? "") !== ""
                                        ? chip.option.sideAmount + " " + qsTr(chip.option.sideCurrency)
                                        : chip.option.sideText
    signal tapped()

    radius: chip.listStyle ? 5 : 10
    color: chip.chosen ? KitPalette.withAlpha(KitPalette.primary, 0.15) : "transparent"
    border.width: 1
    border.color: chip.chosen ? KitPalette.primary : KitPalette.divider

    RowLayout {
        anchors.fill: parent
        anchors.margins: 6
        spacing: 4
        // A mark the server set on an option that is no longer the choice
        // would make two options look chosen: only the chosen one shows it.
        KitIcon { objectName: "optionChipCheck"; visible: chip.option.selected && chip.chosen; glyph: "\ue5ca"; size: 14 }
        Column {
            Layout.fillWidth: true
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                font.pixelSize: chip.listStyle ? 12 : 10
                text: chip.option.mainText
            }
            Label {
                visible: chip.listStyle ? chip.option.description !== "" : chip.option.sideText !== ""
                padding: 2
                font.pixelSize: 10
                maximumLineCount: 3
                wrapMode: Text.Wrap
                text: chip.listStyle ? chip.option.description : chip.sideShown
                background: Rectangle { radius: 4; color: "transparent"; border.width: 1; border.color: KitPalette.divider }
            }
        }
        Label {
            visible: chip.listStyle && chip.option.sideText !== ""
            padding: 2
            font.pixelSize: 12
            text: chip.sideShown
            background: Rectangle { radius: 4; color: "transparent"; border.width: 1; border.color: KitPalette.divider }
        }
        KitIcon {
            id: info
            visible: !chip.listStyle && chip.option.description !== ""
            glyph: "\ue88e"
            size: 16
            ToolTip.text: chip.option.description
            ToolTip.timeout: 3000
            TapHandler { onTapped: info.ToolTip.visible = true }
        }
    }
    TapHandler { onTapped: chip.tapped() }
}
