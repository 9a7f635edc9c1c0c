pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Gold

// "/app/gold/level/:account": the balance as bars, a row of eight slots
// for each size.
Page {
    id: page

    property RouteRecord route
    required property GoldLevelsController controller
    property bool standalone

    objectName: "goldLevelsPage"
    background: Rectangle { color: KitPalette.background }

    header: GoldTitleBar {
        title: qsTr("Grow your wealth")
        onBack: App.router.back()
    }

    PageStateView {
        anchors.fill: parent
        pageState: page.controller.status
        online: App.controller.networkStatus
        onRetry: page.controller.retry()
        content: Flickable {
            id: scroller
            clip: true
            contentHeight: levels.implicitHeight + 32
            ScrollBar.vertical: ScrollBar {}
            Column {
                id: levels
                width: scroller.width
                spacing: 16
                SeparatorLine {
                    x: 24
                    width: parent.width - 48
                    color: "#B8860B"
                }
                Grid {
                    id: grid
                    objectName: "goldLevelsGrid"
                    readonly property real cell: (levels.width - 32 - 8 * 4) / 9
                    x: 16
                    columns: 9
                    columnSpacing: 4
                    rowSpacing: 0
                    Repeater {
                        model: page.controller.bars
                        delegate: Rectangle {
                            id: cell
                            required property int index
                            required property string image
                            required property string name
                            required property bool isBadge
                            objectName: "goldLevel_" + cell.index
                            width: grid.cell
                            height: grid.cell / 0.73
                            radius: cell.isBadge ? 4 : 0
                            color: cell.isBadge ? KitPalette.surfaceContainerHigh : "transparent"
                            Column {
                                anchors.fill: parent
                                anchors.margins: cell.isBadge ? 6 : 8
                                spacing: 2
                                Image {
                                    visible: cell.image !== ""
                                    width: parent.width
                                    height: parent.height - (cell.name !== "" ? 16 : 0)
                                    fillMode: Image.PreserveAspectFit
                                    source: cell.image !== "" ? App.assetUrl(cell.image) : ""
                                    sourceSize.width: width
                                }
                                Text {
                                    visible: cell.name !== ""
                                    width: parent.width
                                    horizontalAlignment: Text.AlignHCenter
                                    text: cell.name
                                    fontSizeMode: Text.HorizontalFit
                                    minimumPixelSize: 5
                                    font.pixelSize: 10
                                    font.bold: true
                                    font.family: KitPalette.fontFamily
                                    color: KitPalette.onSurface
                                }
                            }
                            Rectangle {
                                visible: cell.isBadge
                                anchors.bottom: parent.bottom
                                width: parent.width
                                height: 0.5
                                color: "#DAA520"
                            }
                        }
                    }
                }
                Image {
                    width: parent.width
                    fillMode: Image.PreserveAspectFit
                    source: App.assetUrl("assets/images/golds/level-bottom-banner.svg")
                    sourceSize.width: width
                }
            }
        }
    }
}
