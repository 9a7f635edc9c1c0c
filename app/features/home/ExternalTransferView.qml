pragma ComponentBehavior: Bound
import QtQuick
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Home

// The transfer page's purchases tab: the services of the sub-home its route
// names, without a header of its own.
Item {
    id: view

    required property SubHomeController controller

    objectName: "externalTransferView"

    PageStateView {
        anchors.fill: parent
        pageState: view.controller ? view.controller.status : PageState.Loading
        online: App.controller.networkStatus
        onRetry: view.controller.reloadPage(false, true)
        content: SubHomeSections {
            controller: view.controller
            purchases: true
        }
    }
}
