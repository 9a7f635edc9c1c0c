pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui
import Zivra.Home

// A sub-home reply's sections, one per row; a pull at the top reloads.
Flickable {
    id: view

    required property SubHomeController controller
    property bool agent: false

    contentHeight: column.height + 24
    clip: true
    boundsBehavior: Flickable.DragOverBounds
    onDraggingChanged: if (!dragging && contentY < -70) view.controller.reloadPage(true, false)

    Column {
        id: column
        width: view.width - (LayoutRules.desktopSidePadding(view.width, 0) ?? 0)
        spacing: 8
        Repeater {
            model: view.controller ? view.controller.sections : null
            // Made in this file's context, which its bound components need.
            delegate: ComponentHost {
                id: row
                required property var section
                required property ServiceItemsModel items
                width: column.width
                fillsWidth: true
                sourceComponent: {
                    switch (row.section.type) {
                    case "help": return stories
                    case "quickSection": return quick
                    case "section": return view.agent ? grid : card
                    case "offer": return offer
                    default: return null
                    }
                }
                Component {
                    id: stories
                    StoriesRing {
                        width: row.width
                        entries: row.items
                        onOpened: handle => view.controller.openItem(handle, true)
                    }
                }
                Component {
                    id: quick
                    ServiceSectionCard {
                        width: row.width
                        section: row.section
                        entries: row.items
                        quickSection: true
                        onOpened: handle => view.controller.openItem(handle, true)
                    }
                }
                Component {
                    id: card
                    ServiceSectionCard {
                        width: row.width
                        section: row.section
                        entries: row.items
                        allowMore: false
                        onOpened: handle => view.controller.openItem(handle)
                    }
                }
                Component {
                    id: grid
                    ServiceGrid {
                        id: agentGrid
                        width: row.width
                        readonly property var entries: row.items ? row.items.rows : []
                        items: entries
                        // The agent's page is purple.
                        titleColor: "white"
                        // The services' icons are code points of the icon font or pictures.
                        iconView: Component {
                            ServiceIcon {
                                glyphColor: KitPalette.primary
                                glyphSize: 32
                                imageSize: 32
                            }
                        }
                        onServiceOpened: index => view.controller.openItem(agentGrid.entries[index].handle)
                    }
                }
                Component {
                    id: offer
                    OfferSection {
                        width: row.width
                        section: row.section
                        entries: row.items
                        onOpened: handle => view.controller.openItem(handle, true)
                    }
                }
            }
        }
    }
}
