pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Home
import Zivra.Ui

// Offers: the first and the last offer as cards under the section's title.
Item {
    id: block

    required property sectionView section
    required property ServiceItemsModel entries
    property bool inner: false
    signal opened(int handle)

    // The entries go before the view when the sections are rebuilt.
    readonly property int count: entries ? entries.count : 0

    implicitHeight: box.height + (inner ? 0 : 24)
    visible: count > 0

    Rectangle {
        id: box
        x: block.inner ? 0 : 24
        y: block.inner ? 0 : 12
        width: block.width - 2 * x
        height: content.height
        radius: 10
        color: Qt.rgba(KitPalette.primaryContainer.r, KitPalette.primaryContainer.g, KitPalette.primaryContainer.b, 0.5)
        Column {
            id: content
            width: parent.width
            // Both follow the page's direction: in Arabic from the right.
            Label {
                visible: block.section.type !== "offerWithCards" && (block.section.title !== "" || block.section.description !== "")
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                leftPadding: 16
                rightPadding: 16
                topPadding: 8
                bottomPadding: 8
                text: block.section.title + "  " + block.section.description.toUpperCase()
                font.bold: true
            }
            Row {
                width: parent.width
                padding: block.inner ? 8 : 16
                spacing: 30
                Repeater {
                    model: block.entries
                    delegate: Row {
                        id: offer
                        required property int index
                        required property int handle
                        required property string title
                        required property string description
                        required property string icon
                        // The first and the last.
                        visible: offer.index === 0 || offer.index === block.count - 1
                        spacing: 12
                        Rectangle {
                            width: 44
                            height: 44
                            radius: 22
                            color: "transparent"
                            ServiceIcon {
                                anchors.centerIn: parent
                                iconText: offer.icon
                                glyphColor: KitPalette.primary
                                glyphSize: 32
                                imageSize: 32
                            }
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            Label {
                                visible: text !== ""
                                font.pixelSize: 10
                                text: offer.description.toUpperCase()
                            }
                            Label {
                                font.bold: true
                                text: offer.title
                            }
                        }
                        TapHandler { onTapped: block.opened(offer.handle) }
                    }
                }
            }
        }
    }
}
