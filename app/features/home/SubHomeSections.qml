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
    onDraggingChanged: if (!dragging && contentY < -70) controller.reloadPage(true, false)

    Column {
        id: column
        width: view.width - (LayoutRules.desktopSidePadding(view.width, 0) ?? 0)
        spacing: 8
        Repeater {
            model: view.controller ? view.controller.sections : []
            delegate: Loader {
                id: row
                required property var modelData
                width: column.width
                sourceComponent: {
                    switch (modelData.type) {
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
                        section: row.modelData
                        itemsOf: () => view.controller.cardItems(row.modelData.index, 0, false)
                        onOpened: handle => view.controller.openItem(handle, true)
                    }
                }
                Component {
                    id: quick
                    ServiceSectionCard {
                        width: row.width
                        section: row.modelData
                        source: view.controller
                        quickSection: true
                        onOpened: handle => view.controller.openItem(handle, true)
                    }
                }
                Component {
                    id: card
                    ServiceSectionCard {
                        width: row.width
                        section: row.modelData
                        source: view.controller
                        allowMore: false
                        onOpened: handle => view.controller.openItem(handle)
                    }
                }
                Component {
                    id: grid
                    ServiceGrid {
                        width: row.width
                        readonly property var entries: view.controller.cardItems(row.modelData.index, 0, false)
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
                        onServiceOpened: index => view.controller.openItem(entries[index].handle)
                    }
                }
                Component {
                    id: offer
                    OfferSection {
                        width: row.width
                        section: row.modelData
                        items: view.controller.cardItems(row.modelData.index, 0, false)
                        onOpened: handle => view.controller.openItem(handle, true)
                    }
                }
            }
        }
    }
}
