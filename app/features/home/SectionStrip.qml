pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Home

// A section's items in one row at a fixed height, without their titles,
// each in a box ten wide to nine high (the pay-later page's "help" block).
ListView {
    id: strip

    required property ServiceItemsModel entries
    property real stripHeight: 70
    signal opened(int handle)

    implicitHeight: stripHeight
    height: stripHeight
    orientation: ListView.Horizontal
    spacing: 4
    leftMargin: 16
    rightMargin: 16
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: entries

    delegate: Item {
        id: box
        required property int handle
        required property int serviceId
        required property string tag
        required property string title
        required property string icon
        required property string bannerTitle
        required property string bannerBackground
        required property string bannerForeground
        width: strip.height * 10 / 9
        height: strip.height
        QuickServiceTile {
            anchors.centerIn: parent
            width: Math.min(box.width, box.height) - 8
            height: implicitHeight
            showTitle: false
            handle: box.handle
            serviceId: box.serviceId
            tag: box.tag
            title: box.title
            icon: box.icon
            bannerTitle: box.bannerTitle
            bannerBackground: box.bannerBackground
            bannerForeground: box.bannerForeground
            onOpened: handle => strip.opened(handle)
        }
    }
}
