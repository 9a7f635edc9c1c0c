pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui
import Zivra.Home

// One dashboard section, drawn by its type; a hidden one draws nothing.
Item {
    id: delegate

    required property sectionView section
    required property ServiceItemsModel items
    required property HomeController controller
    property bool wide: false
    // Whether the layout shows the section (not the effective visibility,
    // which also goes false while the delegate is taken down).
    property bool shown: true

    visible: shown
    implicitHeight: loader.implicitHeight
    height: shown ? implicitHeight : 0

    // Made in this file's context, which its bound components need.
    ComponentHost {
        id: loader
        active: delegate.shown
        width: parent.width
        fillsWidth: true
        sourceComponent: {
            switch (delegate.section.type) {
            case "help": return stories
            case "quickSection":
            case "section": return card
            case "offer": return offer
            case "offerWithCards": return offerCards
            case "transaction": return transactions
            case "fx": return rates
            case "banner": return banner
            default: return null
            }
        }
    }

    Component {
        id: stories
        StoriesRing {
            width: delegate.width
            entries: delegate.items
            home: delegate.controller
            onOpened: handle => delegate.controller.openItem(handle)
        }
    }
    Component {
        id: card
        ServiceSectionCard {
            width: delegate.width
            section: delegate.section
            entries: delegate.items
            quickSection: delegate.section.type === "quickSection"
            onOpened: handle => delegate.controller.openItem(handle)
            onHideRequested: delegate.controller.hideQuickSection()
        }
    }
    Component {
        id: offer
        OfferSection {
            width: delegate.width
            section: delegate.section
            entries: delegate.items
            onOpened: handle => delegate.controller.openItem(handle)
        }
    }
    Component {
        id: offerCards
        Column {
            width: delegate.width
            spacing: 16
            ServiceTile {
                visible: delegate.section.hasTrending
                width: parent.width - 32
                x: 16
                item: delegate.section.trending
                onOpened: handle => delegate.controller.openItem(handle)
            }
            OfferSection {
                width: parent.width
                inner: true
                section: delegate.section
                entries: delegate.items
                onOpened: handle => delegate.controller.openItem(handle)
            }
        }
    }
    Component {
        id: transactions
        LatestTransactionsSection {
            width: delegate.width
            controller: delegate.controller
        }
    }
    Component {
        id: rates
        MarketRatesCard {
            width: delegate.width
            controller: delegate.controller
            expanded: delegate.wide
        }
    }
    Component {
        id: banner
        Item {
            implicitHeight: tile.height + 16
            ServiceTile {
                id: tile
                x: 16
                y: 8
                width: parent.width - 32
                item: delegate.section.self
                onOpened: handle => delegate.controller.openItem(handle)
            }
        }
    }
}
