pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui
import Zivra.Home

// The scrolling dashboard: greeting, the accounts carousel and the
// password-expiry banner in the header, then the sections by width. A pull
// at the top reloads without the loading view.
Flickable {
    id: view

    required property HomeController controller
    property bool visitor

    readonly property bool wide: App.hasSideNavigation(width)
    readonly property bool showBanner: controller !== null && controller.passwordExpiryDays > 0
    readonly property bool pulled: contentY < -70

    objectName: "dashboard"
    contentHeight: column.height + 24
    clip: true
    boundsBehavior: Flickable.DragOverBounds

    onDraggingChanged: {
        if (!dragging && view.pulled)
            view.controller.reload(true, false)
    }

    Label {
        visible: view.contentY < -20
        anchors.horizontalCenter: parent.horizontalCenter
        y: -view.contentY / 2 - height
        font.family: "MaterialIcons"
        font.pixelSize: 24
        text: "\ue5d5"
        rotation: -view.contentY * 3
    }

    Column {
        id: column
        width: view.width - HomeLayout.contentEndPadding(view.width)
        spacing: 8

        GreetingBar {
            width: parent.width
            controller: view.controller
        }

        Rectangle {
            objectName: "passwordExpiryBanner"
            visible: view.showBanner
            width: parent.width
            height: view.controller ? HomeLayout.bannerHeight(view.controller.hasHeader, true) : 0
            color: "#FDD835"
            Row {
                anchors.centerIn: parent
                Label {
                    color: "black"
                    text: qsTr("Password will expired in %s0 days, please change your password at the earliest.")
                          .replace(/%s0/g, String(view.controller ? view.controller.passwordExpiryDays : 0)) + "  "
                }
                Label {
                    objectName: "changePasswordLink"
                    color: KitPalette.primary
                    font.underline: true
                    text: qsTr("Change Now")
                    MouseArea {
                        anchors.fill: parent
                        onClicked: App.router.push("/app/profile/passwordChange")
                    }
                }
            }
        }

        AccountsCarousel {
            visible: view.controller !== null && view.controller.hasHeader && !view.visitor
            width: parent.width
            height: visible ? HomeLayout.carouselHeight(view.width) + (view.wide ? 0 : 23) : 0
            controller: view.controller
        }

        DashboardSections {
            width: parent.width
            controller: view.controller
        }
    }
}
