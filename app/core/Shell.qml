import QtQuick
import QtQuick.Controls as Controls
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Ui

// The lock screen over everything while a signed-in session is locked;
// otherwise the navigation sidebar beside the pages in wide windows.
Item {
    id: shell

    readonly property bool sideNavigation: App.hasSideNavigation(width)
    readonly property bool showLock: App.controller.authenticated && App.controller.locked

    // Under the lock the pages and the sidebar are gone from view, and
    // take no click, key or focus.
    Row {
        objectName: "shellPages"
        anchors.fill: parent
        enabled: !shell.showLock
        visible: !shell.showLock

        Rectangle {
            id: sidebarBox
            height: parent.height
            width: App.sideNavigationWidth(shell.width, App.sidebarCollapsed, 0)
            color: KitPalette.canvas
            clip: true

            // Built only while the window is wide enough for it.
            Loader {
                objectName: "sidebarLoader"
                anchors.fill: parent
                active: shell.sideNavigation && String(App.sidebar) !== ""
                source: App.sidebar
            }

            Behavior on width {
                enabled: shell.sideNavigation
                NumberAnimation {
                    duration: 1500
                    easing.type: Easing.BezierSpline
                    // The emphasised ease-in-out curve.
                    easing.bezierCurve: [0.05, 0, 0.133333, 0.06, 0.166666, 0.4,
                                         0.208333, 0.82, 0.25, 1, 1, 1]
                }
            }
        }

        Navigator {
            objectName: "navigator"
            width: parent.width - sidebarBox.width
            height: parent.height
            router: App.router
        }
    }

    // The pages' own popups, menus and file dialogs are not in the pages'
    // row: the lock closes them, and any that opens while it is up.
    LockedPopups {
        locked: shell.showLock
        overlay: Controls.Overlay.overlay
        spared: lockLoader
    }

    Loader {
        id: lockLoader
        anchors.fill: parent
        active: shell.showLock
        focus: shell.showLock
        source: App.lockScreen
        onLoaded: {
            item.objectName = "lockScreen"
            if ("controller" in item)
                item.controller = App.sessionLock()
            if ("pageName" in item)
                item.pageName = "UserVerificationScreen"
        }
    }
}
