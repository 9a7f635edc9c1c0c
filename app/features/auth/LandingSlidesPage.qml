pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Auth

// "/app/landing": five slides of a first start.
Page {
    id: page

    property RouteRecord route
    required property LandingController controller
    property bool standalone

    background: Rectangle { color: KitPalette.background }

    ToolButton {
        anchors.right: parent.right
        font.family: "MaterialIcons"
        font.pixelSize: 24
        text: "\ue8b8" // settings
        onClicked: App.router.push("/app/settings")
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 600)
        spacing: 16

        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            visible: text !== ""
            font.bold: true
            font.pixelSize: 26
            text: page.controller && page.controller.title !== "" ? qsTr(page.controller.title) : ""
        }
        Image {
            id: picture
            objectName: "landingPicture"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 350
            height: 300
            sourceSize.width: 350
            sourceSize.height: 300
            // Each slide is seen once: kept in the picture cache, all five
            // would stay decoded long after the landing has gone.
            cache: false
            fillMode: Image.PreserveAspectFit
            visible: page.controller !== null
            source: page.controller ? App.assetUrl(page.controller.picture) : ""

            // The animation page's picture breathes gently.
            SequentialAnimation on scale {
                running: page.controller !== null && page.controller.animation && !App.controller.allowPowerSaving
                loops: Animation.Infinite
                onRunningChanged: if (!running) picture.scale = 1
                NumberAnimation { from: 1; to: 0.95; duration: 900; easing.type: Easing.InOutQuad }
                NumberAnimation { from: 0.95; to: 1; duration: 900; easing.type: Easing.InOutQuad }
            }
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Repeater {
                model: page.controller ? page.controller.count : 0
                delegate: Rectangle {
                    required property int index
                    width: 12
                    height: 12
                    radius: 6
                    color: page.controller && index === page.controller.currentPage ? KitPalette.primary : KitPalette.outline
                }
            }
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            text: page.controller ? qsTr(page.controller.description) : ""
        }
        AppButton {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: page.controller !== null && page.controller.animation
            text: qsTr("click here")
            onClicked: page.controller.openAccount()
        }
    }

    KitButton {
        objectName: "landingNext"
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: 24
        flat: !(page.controller && page.controller.animation)
        font.family: page.controller && page.controller.animation ? KitPalette.fontFamily : "MaterialIcons"
        font.pixelSize: page.controller && page.controller.animation ? 16 : 32
        text: page.controller && page.controller.animation ? qsTr("Skip") : "\ue5c8" // arrow_forward
        transform: Scale {
            origin.x: 25
            xScale: page.LayoutMirroring.enabled && !(page.controller && page.controller.animation) ? -1 : 1
        }
        onClicked: page.controller.nextLandingPage("")
    }
}
