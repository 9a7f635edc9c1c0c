pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui
import Zivra.Home

// The customer's account cards: a paged carousel with dots on narrow
// windows (gold accounts left out), a scrolling row beside the sidebar.
Item {
    id: carousel

    required property HomeController controller

    readonly property bool wide: App.hasSideNavigation(Window.width > 0 ? Window.width : width)
    readonly property AccountCardsModel cards: controller ? controller.accounts : null
    readonly property real cardHeight: wide ? height : height - 23

    // Beside the sidebar every account has its card; the paged carousel
    // leaves the gold accounts out.
    Binding {
        target: carousel.cards
        property: "includeGold"
        value: carousel.wide
        when: carousel.cards !== null
    }

    ListView {
        id: list
        objectName: "accountsCarousel"
        width: parent.width
        height: carousel.cardHeight
        orientation: ListView.Horizontal
        spacing: 12
        clip: true
        snapMode: carousel.wide ? ListView.NoSnap : ListView.SnapOneItem
        highlightRangeMode: carousel.wide ? ListView.NoHighlightRange : ListView.StrictlyEnforceRange
        model: carousel.cards
        // The cards go when the page loses its controller (a sign-out).
        onCurrentIndexChanged: if (!carousel.wide && carousel.controller) carousel.controller.carouselPage = currentIndex
        ScrollBar.horizontal: ScrollBar { policy: carousel.wide ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }
        delegate: HomeAccountCard {
            width: carousel.wide ? list.height * 2 : list.width * 0.88
            height: list.height - (carousel.wide ? 12 : 0)
            controller: carousel.controller
        }
        // The home moves the carousel to the pinned account's card.
        Connections {
            target: carousel.controller
            function onCarouselMoveRequested(index: int) {
                if (!carousel.wide && list.currentIndex !== index)
                    list.positionViewAtIndex(index, ListView.Center)
            }
        }
    }

    // Until the account list arrives: one grey card with a moving shine,
    // where the first card will stand.
    ShinePlaceholder {
        objectName: "accountPlaceholderCard"
        visible: carousel.controller !== null && !carousel.controller.accountsLoaded
        width: carousel.wide ? list.height * 2 : list.width * 0.88
        height: list.height - (carousel.wide ? 12 : 0)
        // The start side, as the list's first card: anchors mirror.
        anchors.left: list.left
        radius: 10
    }

    Row {
        visible: !carousel.wide
        anchors.top: list.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        height: 23
        Repeater {
            model: Math.max(carousel.cards ? carousel.cards.count : 0, 1)
            delegate: Rectangle {
                required property int index
                anchors.verticalCenter: parent.verticalCenter
                width: 8
                height: 8
                radius: 4
                x: 4
                color: KitPalette.primary
                opacity: carousel.controller && index === carousel.controller.carouselPage ? 0.9 : 0.4
            }
        }
    }
}
