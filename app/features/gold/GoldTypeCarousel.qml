pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Gold

// The karats the bank offers, one price card a page, with the page dots.
Column {
    id: carousel

    required property GoldShowcaseController controller

    ListView {
        id: pages
        objectName: "goldTypeCarousel"
        width: carousel.width
        height: 294
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: carousel.controller.types
        currentIndex: carousel.controller.selectedIndex
        onCurrentIndexChanged: if (currentIndex >= 0) carousel.controller.selectedIndex = currentIndex
        delegate: Item {
            id: typePage
            required property int index
            required property string karatName
            required property string sellPrice
            required property string sellUnit
            required property string buyPrice
            required property string buyUnit
            width: pages.width
            height: pages.height
            GoldPriceCard {
                objectName: "goldTypeCard_" + typePage.index
                anchors.fill: parent
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                anchors.topMargin: 4
                anchors.bottomMargin: 4
                karatName: typePage.karatName
                sellPrice: typePage.sellPrice
                sellUnit: typePage.sellUnit
                buyPrice: typePage.buyPrice
                buyUnit: typePage.buyUnit
            }
        }
    }

    Row {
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
                opacity: dot.index === carousel.controller.selectedIndex ? 0.9 : 0.4
            }
        }
    }
}
