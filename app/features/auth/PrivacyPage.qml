import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Auth

// "/app/privacy": the notice; "Continue" only once it is ticked.
Page {
    id: page

    property RouteRecord route
    required property PrivacyController controller
    property bool standalone

    background: Rectangle { color: KitPalette.background }
    header: Column {
        Rectangle {
            width: page.width
            height: 40
            color: KitPalette.surface
            Label {
                anchors.centerIn: parent
                font.bold: true
                text: qsTr("Terms and conditions / Privacy policy")
            }
        }
        Rectangle {
            width: page.width
            height: 28
            color: "#FFF59D"
            Label {
                anchors.centerIn: parent
                color: "black"
                text: qsTr("Please read, you can continue at the bottom of the page")
            }
        }
    }

    // Loading: a spinner, or the no-connection notice while offline.
    OfflineNotice {
        objectName: "privacyLoading"
        anchors.centerIn: parent
        visible: page.controller !== null && page.controller.status === "loading"
        online: App.controller ? App.controller.networkStatus : true
        onRetry: page.controller.reload()
    }
    Column {
        objectName: "privacyError"
        anchors.centerIn: parent
        width: Math.min(page.width - 32, 600)
        visible: page.controller !== null && page.controller.status === "error"
        spacing: 8
        Label {
            objectName: "privacyErrorText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.controller ? qsTr(page.controller.errorText) : ""
        }
        KitButton {
            objectName: "privacyRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Try again")
            onClicked: page.controller.reload()
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.margins: 16
        visible: page.controller !== null && page.controller.status === "success"
        contentHeight: body.implicitHeight
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: body
            width: Math.min(900, flick.width)
            spacing: 16
            Label {
                width: parent.width
                wrapMode: Text.Wrap
                lineHeight: 1.5
                text: page.controller ? page.controller.text : ""
            }
            Row {
                spacing: 12
                CheckBox {
                    objectName: "privacyCheck"
                    text: qsTr("I have read it and agree to it.")
                    checked: page.controller ? page.controller.agreed : false
                    onToggled: page.controller.agreed = checked
                }
                AppButton {
                    objectName: "privacyContinue"
                    enabled: page.controller !== null && page.controller.agreed
                    text: qsTr("Continue")
                    onClicked: page.controller.acceptPrivacyNotice()
                }
            }
        }
    }
}
