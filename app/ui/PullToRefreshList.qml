import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui

// A list that refreshes when pulled down past its top and loads more when
// pulled up past its end (or scrolled to it); either can be switched off.
// The owner runs the loads and reports their status back.
ListView {
    id: list

    // Shown under the refresh indicator; may come from a bound file (this
    // file is not bound: its header is made in a context of the list's own).
    property Component headerContent: null
    property bool refreshEnabled: true
    property bool loadMoreEnabled: true
    property int refreshStatus: ListLoadStatus.Idle
    property int loadStatus: ListLoadStatus.Idle
    // How far past an end the list must be pulled.
    property real pullDistance: 60

    signal refreshRequested()
    signal loadMoreRequested()

    readonly property bool pulledDown: list.contentY < list.originY - list.pullDistance
    readonly property bool pulledUp: list.contentHeight > 0
                                     && list.contentY + list.height > list.originY + list.contentHeight + list.pullDistance

    function canLoadMore() {
        return list.loadMoreEnabled && list.count > 0 && list.loadStatus !== ListLoadStatus.Loading
            && list.loadStatus !== ListLoadStatus.NoMoreData
    }

    clip: true
    boundsBehavior: Flickable.DragOverBounds

    onDragEnded: {
        if (list.refreshEnabled && list.pulledDown && list.refreshStatus !== ListLoadStatus.Loading)
            list.refreshRequested()
        else if (list.pulledUp && list.canLoadMore())
            list.loadMoreRequested()
    }
    onAtYEndChanged: if (list.atYEnd && !list.atYBeginning && !list.dragging && list.canLoadMore()) list.loadMoreRequested()

    // The list makes its header and footer from these components; it sets
    // what they show from here, where its own properties are in reach.
    header: Column {
        width: list.width // qmllint disable unqualified
        Item {
            width: parent.width
            height: list.refreshStatus === ListLoadStatus.Loading ? 48 : 0 // qmllint disable unqualified
            BusyIndicator {
                anchors.centerIn: parent
                width: 32
                height: 32
                visible: parent.height > 0
                running: visible
                Material.accent: KitPalette.primary
            }
        }
        ComponentHost {
            width: parent.width
            fillsWidth: true
            sourceComponent: list.headerContent // qmllint disable unqualified
        }
    }

    footer: LoadMoreFooter { loadStatus: ListLoadStatus.Idle }
    Binding { target: list.footerItem; property: "width"; value: list.width }
    Binding { target: list.footerItem; property: "visible"; value: list.loadMoreEnabled }
    Binding { target: list.footerItem; property: "height"; value: list.loadMoreEnabled && list.footerItem ? list.footerItem.implicitHeight : 0 }
    Binding { target: list.footerItem; property: "loadStatus"; value: list.loadStatus }
    Binding { target: list.footerItem; property: "readyToLoad"; value: list.dragging && list.pulledUp }
}
