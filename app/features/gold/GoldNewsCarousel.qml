pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Ui
import Zivra.Gold

// The news of the gold home, one item a page, covered by the shared
// disclaimer until it is accepted; a page opens its item's details.
Rectangle {
    id: box

    required property GoldListModel news
    required property GoldDisclaimer disclaimer
    property int position: 0
    signal positionMoved(int position)
    signal opened(var row)

    objectName: "goldNewsCarousel"
    implicitHeight: pages.height + dots.implicitHeight + 24
    radius: 20
    color: KitPalette.surface
    border.color: Qt.rgba(0.996, 0.875, 0.635, 0.8)

    PagedCarousel {
        id: pages
        objectName: "goldNewsPages"
        y: 16
        width: box.width
        height: 160
        infinite: true
        initialPage: box.position
        model: box.news
        onPageChanged: index => box.positionMoved(index)
        delegate: Item {
            id: newsPage
            required property int index
            required property string title
            required property string description
            required property string image
            required property string dateText
            required property var item
            width: pages.width
            height: pages.height
            GoldNewsCard {
                objectName: "goldNewsTile_" + newsPage.index
                x: 16
                width: parent.width - 32
                height: parent.height
                title: newsPage.title
                description: newsPage.description
                image: newsPage.image
                dateText: newsPage.dateText
                showImage: false
                descriptionLines: 2
                onTapped: box.opened({ item: newsPage.item })
            }
            GoldDisclaimerPanel {
                name: "goldCarouselDisclaimer_" + newsPage.index
                x: 16
                width: parent.width - 32
                height: parent.height
                radius: 20
                disclaimer: box.disclaimer
            }
        }
    }

    Row {
        id: dots
        y: pages.y + pages.height
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: 8
        bottomPadding: 8
        spacing: 8
        Repeater {
            model: pages.count
            delegate: Rectangle {
                id: dot
                required property int index
                width: 8
                height: 8
                radius: 4
                color: "#FFD700"
                opacity: dot.index === pages.currentIndex ? 0.9 : 0.4
            }
        }
    }
}
