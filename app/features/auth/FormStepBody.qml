import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui
import Zivra.Auth
import Zivra.Forms

// A step whose fields the server defines: its page state, the form and,
// while it has fields, the bottom card with "Continue".
Item {
    id: body

    property RegistrationFormSteps steps
    property string finalText
    signal continued()
    signal retry()

    OfflineNotice {
        anchors.centerIn: parent
        visible: body.steps !== null && body.steps.fieldsStatus === "loading"
        online: body.steps ? body.steps.online : true
        onRetry: body.retry()
    }
    Label {
        anchors.centerIn: parent
        visible: body.steps !== null && body.steps.fieldsStatus === "empty"
        text: qsTr("No data available right now!")
    }
    DynamicFormView {
        objectName: "serverForm"
        visible: body.steps !== null && body.steps.fieldsStatus === "success"
        anchors.top: parent.top
        anchors.bottom: card.top
        width: Math.min(parent.width, 900)
        x: body.LayoutMirroring.enabled ? parent.width - width : 0
        form: body.steps ? body.steps.form : null
    }
    BottomActionCard {
        id: card
        width: parent.width
        anchors.bottom: parent.bottom
        visible: body.steps !== null && body.steps.fieldsStatus === "success"
        Label { width: parent.width; horizontalAlignment: Text.AlignLeft; font.bold: true; text: qsTr("You Almost Finish") }
        Label { width: parent.width; horizontalAlignment: Text.AlignLeft; wrapMode: Text.Wrap; text: body.finalText }
        AppButton {
            objectName: "formContinue"
            width: parent.width
            text: qsTr("Continue")
            onClicked: body.continued()
        }
    }
}
