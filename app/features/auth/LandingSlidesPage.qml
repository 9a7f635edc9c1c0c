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
    property LandingController controller
    property bool standalone

    readonly property var slide: page.controller ? page.controller.slides[page.controller.currentPage] : null

    background: Rectangle { color: App.theme.background }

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
            text: page.slide && page.slide.title ? qsTr(page.slide.title) : ""
        }
        Image {
            id: picture
            objectName: "landingPicture"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 350
            height: 300
            sourceSize: Qt.size(350, 300)
            fillMode: Image.PreserveAspectFit
            visible: page.slide !== null
            source: page.slide ? App.assetUrl(page.slide.picture) : ""

            // The animation page's picture breathes gently.
            SequentialAnimation on scale {
                running: page.slide !== null && page.slide.animation && !App.controller.allowPowerSaving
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
                    color: page.controller && index === page.controller.currentPage ? App.theme.primary : App.theme.outline
                }
            }
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            text: page.slide ? qsTr(page.slide.description) : ""
        }
        AppButton {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: page.slide !== null && page.slide.animation
            text: qsTr("click here")
            onClicked: page.controller.openAccount()
        }
    }

    Button {
        objectName: "landingNext"
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: 24
        flat: !(page.slide && page.slide.animation)
        font.family: page.slide && page.slide.animation ? App.theme.fontFamily : "MaterialIcons"
        font.pixelSize: page.slide && page.slide.animation ? 16 : 32
        text: page.slide && page.slide.animation ? qsTr("Skip") : "\ue5c8" // arrow_forward
        transform: Scale {
            origin.x: 25
            xScale: page.LayoutMirroring.enabled && !(page.slide && page.slide.animation) ? -1 : 1
        }
        onClicked: page.controller.nextLandingPage("")
    }
}
