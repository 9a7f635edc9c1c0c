pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Cards

// "/app/sharing/account": one of the customer's accounts shared as a
// payee, by link or QR code.
Page {
    id: page

    property RouteRecord route
    required property AccountSharingController controller
    property bool standalone

    objectName: "accountSharingPage"
    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        PageHeader {
            anchors.fill: parent
            title: qsTr("Sharing account")
            route: page.route
            onBack: if (!App.popups.popupOpen) App.router.back()
        }
    }

    PageStateView {
        anchors.fill: parent
        pageState: page.controller.pageState
        online: App.controller.networkStatus
        errorText: page.controller.errorText
        emptyText: qsTr("You don't have enough accounts for transfer!")
        onRetry: page.controller.loadAccounts()
        content: Item {
            StepFlowView {
                anchors.fill: parent
                anchors.topMargin: 16
                anchors.leftMargin: LayoutRules.desktopSidePadding(page.width, 16)
                anchors.rightMargin: LayoutRules.desktopSidePadding(page.width, 16)
                flow: StepFlow { count: 3; currentStep: page.controller.step }
                titles: [qsTr("Shared Account"), qsTr("Nick name"), qsTr("Sharing")]
                subtitles: [page.controller.step >= 1 ? page.controller.accountText : "",
                            page.controller.step >= 2 ? page.controller.nickName : "", ""]
                contents: [accountStep, nickStep, shareStep]
                controls: buttons
            }
        }
    }

    Component {
        id: accountStep
        SharingAccountList { controller: page.controller }
    }

    Component {
        id: nickStep
        Column {
            spacing: 4
            width: 320
            TextField {
                anchors.left: parent.left
                objectName: "sharingNickName"
                width: 320
                placeholderText: qsTr("Example: Rentals account")
                text: page.controller.nickName
                onTextEdited: page.controller.nickName = text
            }
            Text {
                anchors.left: parent.left
                objectName: "sharingNickNameError"
                visible: text !== ""
                color: KitPalette.error
                font.pixelSize: 12
                text: qsTr(page.controller.nickNameError)
            }
        }
    }

    Component {
        id: shareStep
        ShareTypeChoice { controller: page.controller }
    }

    Component {
        id: buttons
        SharingStepButtons {
            step: page.controller.step
            onContinued: page.controller.onContinue()
            onPrevious: page.controller.previousStep()
        }
    }
}
