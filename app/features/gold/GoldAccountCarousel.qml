pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Gold

// The customer's gold accounts, one card a page, with the page dots.
Column {
    id: carousel

    required property GoldTabsController controller

    spacing: 0

    ListView {
        id: pages
        objectName: "goldAccountCarousel"
        width: carousel.width
        height: 368
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: carousel.controller.accounts
        currentIndex: carousel.controller.carouselIndex
        onCurrentIndexChanged: if (currentIndex >= 0) carousel.controller.carouselIndex = currentIndex
        delegate: Item {
            id: cardPage
            required property int index
            required property string goldNumber
            required property string karatName
            required property string balanceText
            required property string balanceUnit
            required property string currentValue
            required property string currentValueUnit
            required property var linkedChoices
            required property string linkedValue
            width: pages.width
            height: pages.height
            GoldAccountCard {
                objectName: "goldAccountCard_" + cardPage.index
                anchors.fill: parent
                anchors.margins: 8
                goldNumber: cardPage.goldNumber
                karatName: cardPage.karatName
                balanceText: cardPage.balanceText
                balanceUnit: cardPage.balanceUnit
                currentValue: cardPage.currentValue
                currentValueUnit: cardPage.currentValueUnit
                linkedChoices: cardPage.linkedChoices
                linkedValue: cardPage.linkedValue
                onLinkedPicked: value => carousel.controller.chooseLinkedAccount(cardPage.index, value)
            }
        }
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        Repeater {
            model: pages.count
            delegate: Rectangle {
                id: dot
                required property int index
                width: 8
                height: 8
                radius: 4
                color: "#DAA520"
                opacity: dot.index === carousel.controller.carouselIndex ? 1 : 0.6
                // The dot's margins: 4 at the sides, 8 above and below.
                anchors.verticalCenter: undefined
            }
        }
        spacing: 8
        topPadding: 8
        bottomPadding: 8
    }
}
