pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Home
import Zivra.Flow

// "/app": the dashboard of the signed-in customer, and the visitor's home
// (the bank's public sections) with its way to sign in.
Page {
    id: page

    property RouteRecord route
    required property HomeController controller
    property bool standalone

    readonly property bool wide: App.hasSideNavigation(width)
    readonly property bool visitor: controller !== null && controller.visitor
    // The shell's content check of "/app": the body shows once it has run
    // (the popups left from before are closed by then).
    readonly property var shellState: route ? route.controller("ShellPageState") : null
    readonly property bool contentReady: shellState === null || shellState.contentReady

    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        height: 56

        Row {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Label {
                text: App.displayName
                font.pixelSize: 20
                font.bold: true
            }
            Rectangle {
                visible: page.controller !== null && page.controller.customerBadge !== ""
                anchors.verticalCenter: parent.verticalCenter
                radius: 4
                color: KitPalette.primary
                width: badgeLabel.implicitWidth + 12
                height: badgeLabel.implicitHeight + 4
                Label {
                    id: badgeLabel
                    objectName: "customerBadge"
                    anchors.centerIn: parent
                    color: KitPalette.onPrimary
                    font.pixelSize: 11
                    text: page.controller ? page.controller.customerBadge : ""
                }
            }
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            // The scanner's stand-in: a shared link or code pasted by the customer.
            PasteCodeEntry {
                controller: page.controller ? page.controller.pasteCode : null
                visible: page.controller !== null && !page.visitor
                anchors.verticalCenter: parent.verticalCenter
            }
            // The kit's filled button: the bar's surface colour does not reach it.
            AppButton {
                objectName: "homeSignInButton"
                visible: page.visitor
                anchors.verticalCenter: parent.verticalCenter
                // The bar is 56 high: the wide windows' padding would not fit.
                windowWidth: 400
                text: qsTr("Sign in")
                onClicked: App.router.push("/app/auth")
            }
            ToolButton {
                id: refreshButton
                objectName: "homeRefreshButton"
                visible: page.wide && !page.visitor
                font.family: "MaterialIcons"
                font.pixelSize: 24
                text: "\ue5d5"
                RotationAnimator on rotation {
                    id: turning
                    running: false
                    from: 0
                    to: 360
                    duration: 600
                    loops: Animation.Infinite
                }
                onClicked: {
                    turning.running = true
                    page.controller.reload(true, false)
                }
                Connections {
                    target: page.controller
                    function onLoadCountChanged() { turning.running = false; refreshButton.rotation = 0 }
                    function onHomeDataChanged() { turning.running = false; refreshButton.rotation = 0 }
                }
            }
            ToolButton {
                objectName: "homeSearchButton"
                visible: !page.wide && !page.visitor
                font.family: "MaterialIcons"
                font.pixelSize: 24
                text: "\ue8b6"
                onClicked: App.router.push("/app/search")
            }
            NotificationBell {
                visible: !page.wide && !page.visitor && page.controller !== null
                         && page.controller.notificationsEnabled === 1
                count: page.controller ? page.controller.notificationCount : 0
                onTapped: page.controller.bellTapped()
            }
            ToolButton {
                objectName: "homeProfileButton"
                visible: !page.wide && !page.visitor
                font.family: "MaterialIcons"
                font.pixelSize: 24
                text: "\ue7fd"
                onClicked: App.router.push("/app/profile")
            }
            ToolButton {
                visible: !page.wide
                font.family: "MaterialIcons"
                font.pixelSize: 24
                text: "\ue8b8"
                onClicked: App.router.push("/app/settings")
            }
        }
    }

    PageStateView {
        objectName: "homeContent"
        anchors.fill: parent
        visible: page.contentReady
        pageState: page.controller ? page.controller.status : PageState.Loading
        online: App.controller.networkStatus
        errorText: page.controller ? page.controller.errorText : ""
        onRetry: page.controller.reload(false, true)
        content: DashboardView {
            controller: page.controller
            visitor: page.visitor
        }
    }
}
