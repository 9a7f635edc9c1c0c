pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Home

// "/app/quickAccess": choose and order the quick-access services.
Page {
    id: page

    property RouteRecord route
    required property QuickAccessController controller
    property bool standalone

    readonly property int columns: LayoutRules.quickAccessColumns(width)

    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        PageHeader {
            anchors.fill: parent
            title: qsTr("Quick access")
            route: page.route
            onBack: App.router.back()
        }
    }

    PageStateView {
        anchors.fill: parent
        anchors.bottomMargin: bottomBar.height
        pageState: page.controller ? page.controller.status : PageState.Loading
        online: App.controller.networkStatus
        onRetry: page.controller.reloadQuickAccessIfEmpty()
        content: GridView {
            id: grid
            objectName: "quickAccessGrid"
            clip: true
            leftMargin: 16
            rightMargin: 16
            topMargin: 16
            cellWidth: (width - 32) / page.columns
            cellHeight: 123
            model: page.controller ? page.controller.items : null
            delegate: Item {
                id: cell
                required property int index
                required property string tag
                required property string title
                required property string icon
                required property bool selected
                objectName: "quickAccessItem_" + index
                width: grid.cellWidth
                height: grid.cellHeight
                Column {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: parent.width - 24
                    spacing: 4
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 68
                        height: 68
                        radius: 34
                        color: KitPalette.primaryContainer
                        ServiceIcon {
                            anchors.centerIn: parent
                            iconText: cell.icon
                            glyphColor: KitPalette.primary
                            glyphSize: 32
                            imageSize: 32
                        }
                        Rectangle {
                            objectName: "quickAccessCheck_" + cell.index
                            visible: cell.selected
                            anchors.right: parent.right
                            anchors.rightMargin: -3
                            y: 3
                            width: 20
                            height: 20
                            radius: 10
                            color: "red"
                            Label { anchors.centerIn: parent; color: "white"; font.family: "MaterialIcons"; font.pixelSize: 16; text: "\ue5ca" }
                        }
                    }
                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        font.pixelSize: 12
                        text: cell.title
                    }
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    pressAndHoldInterval: 300
                    property int origin: -1
                    drag.target: undefined
                    onClicked: page.controller.toggleQuickAccessItem(cell.index)
                    onPressAndHold: origin = cell.index
                    onReleased: mouse => {
                        if (origin < 0)
                            return
                        const point = mapToItem(grid.contentItem, mouse.x, mouse.y)
                        const target = grid.indexAt(point.x, point.y)
                        if (target >= 0 && target !== origin)
                            page.controller.moveQuickAccessItem(origin, target)
                        origin = -1
                    }
                }
            }
        }
    }

    Rectangle {
        id: bottomBar
        anchors.bottom: parent.bottom
        width: parent.width
        height: 64
        color: KitPalette.surface
        Rectangle { width: parent.width; height: 1; color: KitPalette.outline; opacity: 0.4 }
        Label {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - saveButton.width - 48
            wrapMode: Text.Wrap
            font.pixelSize: 10
            text: qsTr("quick_access_desc")
        }
        // The kit's filled button: a highlighted one took the bar's colour.
        AppButton {
            id: saveButton
            objectName: "quickAccessSave"
            anchors.right: parent.right
            anchors.rightMargin: LayoutRules.desktopSidePadding(page.width, 16) ?? 16
            anchors.verticalCenter: parent.verticalCenter
            // The bar is 64 high: the wide windows' padding would not fit.
            windowWidth: 400
            text: qsTr("Save")
            onClicked: page.controller.save()
        }
    }
}
