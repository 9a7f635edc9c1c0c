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
    readonly property var cards: controller ? controller.accounts.filter(a => wide || !a.gold) : []
    readonly property real cardHeight: wide ? height : height - 23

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
            required property var modelData
            required property int index
            width: carousel.wide ? list.height * 2 : list.width * 0.88
            height: list.height - (carousel.wide ? 12 : 0)
            account: modelData
            cardIndex: index
            controller: carousel.controller
        }
        Connections {
            target: carousel.controller
            function onCarouselPageChanged() {
                if (!carousel.wide && list.currentIndex !== carousel.controller.carouselPage)
                    list.positionViewAtIndex(carousel.controller.carouselPage, ListView.Center)
            }
        }
    }

    Row {
        visible: !carousel.wide
        anchors.top: list.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        height: 23
        Repeater {
            model: Math.max(carousel.cards.length, 1)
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
