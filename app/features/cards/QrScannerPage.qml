pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Dialogs
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Cards

// "/app/qr": codes read from the camera's live picture where the machine
// has one, from a picture the customer opens, or from text he pastes.
Page {
    id: page

    property RouteRecord route
    required property QrScannerController controller
    property bool standalone

    objectName: "qrScannerPage"
    background: Rectangle { color: "black" }

    // The bar lies on the black page: no fill, no shadow, light ink.
    header: KitToolBar {
        objectName: "qrScannerBar"
        Material.elevation: 0
        background: Item {}
        PageHeader {
            anchors.fill: parent
            ink: KitPalette.onPrimary
            title: qsTr("QR Scanner")
            route: page.route
            onBack: if (!App.popups.popupOpen) App.router.back()
        }
    }

    // The camera's picture fills the page, cut to fit.
    CameraPreview {
        objectName: "qrScannerPreview"
        anchors.fill: parent
        picture: page.controller.cameraPicture
        visible: page.controller.cameraRunning
    }

    // Over a running camera the other ways to read a code keep to the
    // bottom, on a shade that keeps them legible.
    Rectangle {
        anchors.fill: entries
        anchors.margins: -12
        radius: 8
        color: "#99000000"
        visible: page.controller.cameraRunning
    }

    Column {
        id: entries
        anchors.horizontalCenter: parent.horizontalCenter
        y: page.controller.cameraRunning ? parent.height - height - 28 : (parent.height - height) / 2
        width: Math.min(420, page.width - 32)
        spacing: 16

        Text {
            objectName: "qrScannerCamera"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: "white"
            font.pixelSize: 14
            text: qsTr(page.controller.cameraMessage)
            visible: text !== ""
        }

        AppButton {
            objectName: "qrScannerOpenImage"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Open image…")
            onClicked: picker.open()
        }

        TextField {
            id: pasted
            objectName: "qrScannerPasteField"
            width: parent.width
            color: "white"
            placeholderText: qsTr("Or paste the code's text here")
            placeholderTextColor: "#b0ffffff"
            onAccepted: page.controller.pasteText(pasted.text)
        }

        AppButton {
            objectName: "qrScannerPasteButton"
            anchors.horizontalCenter: parent.horizontalCenter
            enabled: pasted.text.trim() !== ""
            text: qsTr("Read the text")
            onClicked: page.controller.pasteText(pasted.text)
        }

        Text {
            objectName: "qrScannerMessage"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: "#ffcdd2"
            font.pixelSize: 14
            visible: text !== ""
            text: qsTr(page.controller.message)
        }
    }

    FileDialog {
        id: picker
        objectName: "qrScannerFileDialog"
        title: qsTr("Open image…")
        nameFilters: [qsTr("Pictures") + " (*.png *.jpg *.jpeg *.bmp)"]
        currentFolder: page.controller.pictureFolder
        onAccepted: page.controller.openImage(picker.selectedFile)
    }
}
