pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui
import Zivra.Home

// A titled card with a grid of its services; a quick section offers its
// editor, and when empty "Add now" and "Hide".
Item {
    id: card

    required property sectionView section
    // The section's entries; the card tells them its columns.
    required property ServiceItemsModel entries
    property bool quickSection: false
    property bool allowMore: true
    signal opened(int handle)
    signal hideRequested()

    readonly property int columns: LayoutRules.quickAccessColumns(Window.width > 0 ? Window.width : width)
    readonly property int gridColumns: quickSection && App.hasSideNavigation(Window.width) ? 5 : columns
    readonly property real cellWidth: (grid.width - (gridColumns - 1) * 16) / gridColumns

    implicitHeight: frame.implicitHeight + 24
    visible: card.section.hasItems

    // The entries go before the view when the sections are rebuilt.
    Binding {
        target: card.entries
        property: "columns"
        value: card.columns
        when: card.entries !== null
    }
    Binding {
        target: card.entries
        property: "allowMore"
        value: card.allowMore
        when: card.entries !== null
    }

    SectionCard {
        id: frame
        x: 16
        y: 12
        width: card.width - 32
        title: card.section.title
        chipColor: KitPalette.primary
        titleColor: KitPalette.onPrimary
        hasViewMore: card.quickSection && card.section.itemCount > 0
        onViewMore: App.router.push("/app/quickAccess")

        Column {
            width: parent.width
            spacing: 16
            ServiceTile {
                visible: card.section.hasTrending
                width: parent.width
                item: card.section.trending
                onOpened: handle => card.opened(handle)
            }
            Grid {
                id: grid
                width: parent.width
                columns: card.gridColumns
                rowSpacing: 10
                columnSpacing: 16
                Repeater {
                    model: card.entries
                    delegate: QuickServiceTile {
                        width: card.cellWidth
                        // As tall as its icon and title: wide cells beside the
                        // sidebar left a blank band under the tiles.
                        height: implicitHeight
                        onOpened: handle => card.opened(handle)
                    }
                }
            }
            Column {
                visible: card.section.itemCount === 0
                width: parent.width
                spacing: 8
                Label {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: card.section.description
                }
                Row {
                    visible: card.quickSection
                    spacing: 24
                    KitButton {
                        id: addNowButton
                        objectName: "quickAccessAddNow"
                        text: qsTr("Add now")
                        // The add glyph of the icon font before the text.
                        contentItem: Row {
                            spacing: 8
                            Label { anchors.verticalCenter: parent.verticalCenter; font.family: "MaterialIcons"; font.pixelSize: 18; text: "\ue145" }
                            Label { anchors.verticalCenter: parent.verticalCenter; text: addNowButton.text; font: addNowButton.font }
                        }
                        onClicked: App.router.push("/app/quickAccess")
                    }
                    KitButton {
                        objectName: "quickAccessHide"
                        text: qsTr("Hide")
                        Material.foreground: KitPalette.error
                        onClicked: card.hideRequested()
                    }
                }
                Label {
                    visible: card.quickSection
                    width: parent.width
                    wrapMode: Text.Wrap
                    font.pixelSize: 11
                    text: qsTr("When you hide this feature, you can show it again from settings")
                }
            }
        }
    }
}
