pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Forms
import Zivra.Home

// "/app/gold/newsDetails": one gold news item under a collapsing header of
// its picture and name, then its date and text.
Page {
    id: page

    property RouteRecord route
    required property GoldNewsDetailsController controller
    property bool standalone

    // The header's full and collapsed heights.
    readonly property real headerHeight: 300
    readonly property real toolbarHeight: 56

    function goBack() {
        if (!App.popups.popupOpen)
            App.router.back()
    }

    background: Rectangle { color: KitPalette.background }

    PageStateView {
        id: states
        anchors.fill: parent
        anchors.topMargin: page.controller && page.controller.status === PageState.Success ? 0 : page.toolbarHeight
        pageState: page.controller ? page.controller.status : PageState.Loading
        online: App.controller.networkStatus
        onRetry: page.controller.loadNewsDetails()
        content: Flickable {
            id: body
            objectName: "goldNewsBody"
            clip: true
            contentWidth: width
            contentHeight: page.headerHeight + column.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: body.contentHeight > body.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

            Column {
                id: column
                y: page.headerHeight
                width: body.width
                padding: 16
                spacing: 12

                Label {
                    objectName: "goldNewsDate"
                    visible: text !== ""
                    width: parent.width - 32
                    horizontalAlignment: Text.AlignLeft
                    color: KitPalette.onSurfaceVariant
                    font.pixelSize: 13
                    text: page.controller ? (KitText.revision, page.controller.dateText) : ""
                }
                Label {
                    objectName: "goldNewsDescription"
                    width: parent.width - 32
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    lineHeight: 1.5
                    font.pixelSize: 15
                    color: KitPalette.onSurface
                    text: page.controller ? (KitText.revision, page.controller.description) : ""
                }
            }

            // The header stays over the content and shrinks to the toolbar.
            Item {
                objectName: "goldNewsHeader"
                parent: body
                z: 1
                width: body.width
                height: Math.max(page.toolbarHeight, page.headerHeight - Math.max(0, body.contentY))
                clip: true

                Rectangle {
                    anchors.fill: parent
                    color: KitPalette.primary
                }
                RemoteImage {
                    objectName: "goldNewsPicture"
                    anchors.fill: parent
                    fillMode: Image.PreserveAspectCrop
                    path: page.controller ? page.controller.image : ""
                }
                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        GradientStop { position: 0.5; color: "transparent" }
                        GradientStop { position: 1.0; color: Qt.rgba(KitPalette.primary.r, KitPalette.primary.g, KitPalette.primary.b, 0.9) }
                    }
                }
                Label {
                    objectName: "goldNewsTitle"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.leftMargin: parent.height > page.toolbarHeight + 20 ? 16 : 56
                    anchors.rightMargin: 16
                    anchors.bottomMargin: parent.height > page.toolbarHeight + 20 ? 16 : 0
                    height: parent.height > page.toolbarHeight + 20 ? implicitHeight : page.toolbarHeight
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    color: KitPalette.onPrimary
                    font.pixelSize: parent.height > page.toolbarHeight + 20 ? 22 : 18
                    font.bold: true
                    text: page.controller ? (KitText.revision, page.controller.title) : ""
                }
            }
        }
    }

    // Back sits over the header's picture, or alone above the other states.
    ToolButton {
        id: newsBack
        objectName: "goldNewsBack"
        x: page.LayoutMirroring.enabled ? page.width - width - 4 : 4
        y: (page.toolbarHeight - height) / 2
        z: 2
        contentItem: Text {
            text: "\ue5c4"
            font.family: "Material Icons"
            font.pixelSize: 24
            color: page.controller && page.controller.status === PageState.Success ? KitPalette.onPrimary : KitPalette.onSurface
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            transform: Scale { origin.x: newsBack.availableWidth / 2; xScale: page.LayoutMirroring.enabled ? -1 : 1 }
        }
        onClicked: page.goBack()
    }
}
