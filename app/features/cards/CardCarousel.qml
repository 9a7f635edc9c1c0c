pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Ui
import Zivra.Cards

// The customer's cards, one centred at a time; moving the carousel selects
// the centred card. The selected card's border runs the reveal countdown.
Column {
    id: carousel

    required property VirtualCardController controller
    required property real windowWidth
    required property real windowHeight

    spacing: 0

    PagedCarousel {
        id: pages
        objectName: "cardCarousel"
        width: carousel.width
        height: CardLayout.carouselHeight(carousel.windowWidth, carousel.windowHeight) + 16
        viewportFraction: CardLayout.viewportFraction(carousel.windowWidth, carousel.windowHeight)
        initialPage: carousel.controller.selectedIndex
        model: carousel.controller.cards
        onPageChanged: index => carousel.controller.selectedIndex = index
        delegate: Item {
            id: page
            required property int index
            required property var model
            width: pages.pageExtent
            height: pages.height
            ProgressBorderCard {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                anchors.topMargin: 8
                anchors.bottomMargin: 8
                radius: 14
                borderPosition: "outside"
                borderEnabled: page.index === carousel.controller.selectedIndex
                progress: carousel.controller.revealCountdown.progress
                CardFaceView {
                    width: parent.width
                    height: parent.height
                    index: page.index
                    number: page.model.number
                    holder: page.model.holder
                    expiry: page.model.expiry
                    cvv: page.model.cvv
                    hasExpiry: page.model.hasExpiry
                    hasCvv: page.model.hasCvv
                    balance: page.model.balance
                    currency: page.model.currency
                    showsBalance: page.model.showsBalance
                    balanceLoading: page.model.balanceLoading
                    hidden: page.model.hidden
                    virtualCard: page.model.virtualCard
                    classification: page.model.classification
                    deletable: page.model.deletable
                    cardType: page.model.cardType
                    statusName: page.model.statusName
                    product: page.model.product
                    provider: page.model.provider
                    onRevealToggled: carousel.controller.toggleReveal(page.index)
                    onDeleteRequested: carousel.controller.confirmDeleteCard(page.index)
                }
            }
        }
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: 8
        bottomPadding: 8
        Repeater {
            model: carousel.controller.cards.count
            delegate: Rectangle {
                id: dot
                required property int index
                width: 16
                height: 8
                color: "transparent"
                Rectangle {
                    anchors.centerIn: parent
                    width: 8
                    height: 8
                    radius: 4
                    color: KitPalette.dark ? "#2196F3" : KitPalette.onSurface
                    opacity: dot.index === carousel.controller.selectedIndex ? 0.9 : 0.4
                }
            }
        }
    }
}
