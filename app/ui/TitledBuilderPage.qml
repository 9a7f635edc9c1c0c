pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui

// A page with a flat title bar (back arrow and title) over a body that shows
// the built view centred.
Page {
    id: page

    property Component body
    // The route owner pops the route.
    signal back()

    background: Rectangle { color: KitPalette.surface }

    header: KitToolBar {
        Material.elevation: 0
        Material.background: KitPalette.surface
        ControllerPageHeader {
            anchors.fill: parent
            title: page.title
            onBack: page.back()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Formatting.namedColor("backgroundInnerDark")
        ComponentHost {
            id: body
            anchors.centerIn: parent
            width: Math.min(body.implicitWidth, parent.width)
            fillsWidth: true
            sourceComponent: page.body
        }
    }
}
