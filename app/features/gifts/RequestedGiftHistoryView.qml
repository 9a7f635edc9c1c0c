pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui
import Zivra.Gifts

// The first tab: the customer's gift requests, one card each.
Item {
    id: view

    required property GiftsController controller
    required property PagedListController list
    required property color accent

    PageStateView {
        anchors.fill: parent
        visible: view.list !== null
        pageState: view.list ? view.list.pageState : PageState.Loading
        online: App.controller.networkStatus
        errorText: view.list ? view.list.errorText : ""
        onRetry: view.list.loadIfEmpty()
        emptyView: Column {
            spacing: 16
            topPadding: 24
            Text {
                x: 24
                width: view.width - 48
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.family: KitPalette.fontFamily
                font.pixelSize: 20
                font.bold: true
                color: KitPalette.onSurface
                text: qsTr("Claim more gifts when you ask your relatives & friends to send you a gift")
            }
            KitButton {
                objectName: "requestStartNow"
                anchors.horizontalCenter: parent.horizontalCenter
                flat: true
                font.bold: true
                Material.foreground: view.accent
                text: qsTr("Start now")
                onClicked: view.controller.startNow(0)
            }
        }
        content: ListView {
            id: requests
            objectName: "requestedGiftList"
            clip: true
            // Room below the last card: the add button floats over the list.
            bottomMargin: 80
            model: view.list
            onAtYEndChanged: if (atYEnd && count > 0) view.list.loadMore()
            delegate: RequestedGiftCard {
                required property var item
                required property int index
                objectName: "requestedGift_" + index
                width: requests.width
                accent: view.accent
                card: view.controller.requestCard(item)
                onHarvest: view.controller.harvest(item)
                onShare: view.controller.shareRequest(item)
                onReRequest: view.controller.reRequest(item)
            }
            ListParts {
                view: requests
                footerContent: LoadMoreFooter {
                    width: requests.width
                    loadStatus: view.list ? view.list.loadStatus : ListLoadStatus.Idle
                }
            }
        }
    }
}
