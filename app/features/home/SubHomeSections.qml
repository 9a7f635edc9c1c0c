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
    // The pay-later page: every tile passes its account gate, and the
    // quick block follows the customer's quick-access choice.
    property bool gate: false
    // The transfer page's purchases tab: its section cards only.
    property bool purchases: false
    // Drawn above the sections, scrolling with them.
    property Component topContent

    function openEntry(handle: int, agentItem: bool) {
        if (view.gate)
            view.controller.openPnplService(handle)
        else
            view.controller.openItem(handle, agentItem)
    }

    contentHeight: column.height + 24
    clip: true
    boundsBehavior: Flickable.DragOverBounds
    onDraggingChanged: if (!dragging && contentY < -70) view.controller.reloadPage(true, false)

    Column {
        id: column
        width: view.width - (LayoutRules.desktopSidePadding(view.width, 0) ?? 0)
        spacing: 8
        ComponentHost {
            width: column.width
            height: implicitHeight
            fillsWidth: true
            active: view.topContent !== null
            sourceComponent: view.topContent
        }
        Repeater {
            model: view.controller ? view.controller.sections : null
            // Made in this file's context, which its bound components need.
            delegate: ComponentHost {
                id: row
                required property sectionView section
                required property ServiceItemsModel items
                width: column.width
                fillsWidth: true
                sourceComponent: {
                    switch (row.section.type) {
                    case "help": return view.purchases ? null : view.gate ? strip : stories
                    case "quickSection": return view.gate && !view.controller.quickAccessAllowed ? null : quick
                    case "section": return view.agent ? grid : card
                    case "offer": return view.purchases ? null : offer
                    case "transaction": return view.gate && view.controller.home ? transactions : null
                    default: return null
                    }
                }
                Component {
                    id: stories
                    StoriesRing {
                        width: row.width
                        entries: row.items
                        onOpened: handle => view.openEntry(handle, true)
                    }
                }
                Component {
                    id: strip
                    SectionStrip {
                        objectName: "pnplHelpStrip"
                        width: row.width
                        stripHeight: 70
                        entries: row.items
                        onOpened: handle => view.openEntry(handle, true)
                    }
                }
                Component {
                    id: transactions
                    LatestTransactionsSection {
                        objectName: "pnplTransactions"
                        width: row.width
                        controller: view.controller.home
                    }
                }
                Component {
                    id: quick
                    ServiceSectionCard {
                        width: row.width
                        section: row.section
                        entries: row.items
                        quickSection: true
                        onOpened: handle => view.openEntry(handle, true)
                    }
                }
                Component {
                    id: card
                    ServiceSectionCard {
                        width: row.width
                        section: row.section
                        entries: row.items
                        allowMore: false
                        onOpened: handle => view.openEntry(handle, false)
                    }
                }
                Component {
                    id: grid
                    ServiceGrid {
                        width: row.width
                        items: row.items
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
                        onServiceOpened: (index, entry) => view.openEntry(entry.handle, false)
                    }
                }
                Component {
                    id: offer
                    OfferSection {
                        width: row.width
                        section: row.section
                        entries: row.items
                        onOpened: handle => view.openEntry(handle, true)
                    }
                }
            }
        }
    }
}
