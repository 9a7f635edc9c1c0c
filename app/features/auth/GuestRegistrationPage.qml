pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Auth

// "/app/auth/guest": name and mobile number, the code, the password.
Page {
    id: page

    property RouteRecord route
    required property GuestRegistrationController controller
    property bool standalone

    background: Rectangle { color: KitPalette.background }
    header: KitToolBar {
        Material.background: "transparent"
        RowLayout {
            anchors.fill: parent
            ToolButton {
                font.family: "MaterialIcons"
                font.pixelSize: 24
                text: "\ue5c4"
                transform: Scale { origin.x: 24; xScale: page.LayoutMirroring.enabled ? -1 : 1 }
                onClicked: App.router.back()
            }
            Label {
                Layout.fillWidth: true
                font.pixelSize: 20
                text: page.controller && page.controller.page === 0 ? qsTr("Account Information") : ""
            }
        }
    }

    StackLayout {
        anchors.fill: parent
        currentIndex: page.controller ? page.controller.page : 0

        Item {
            Column {
                anchors.fill: parent
                anchors.margins: 24
                spacing: 8
                Repeater {
                    model: [["firstName", "First Name"], ["lastName", "Last Name"], ["mobileNumber", "Mobile number"]]
                    delegate: Column {
                        id: field
                        required property var modelData
                        width: parent.width
                        TextField {
                            width: parent.width
                            placeholderText: qsTr(field.modelData[1])
                            inputMethodHints: field.modelData[0] === "mobileNumber" ? Qt.ImhDialableCharactersOnly : Qt.ImhNone
                            text: page.controller ? page.controller[field.modelData[0]] : ""
                            onTextEdited: page.controller[field.modelData[0]] = text
                        }
                        Label {
                            visible: text !== ""
                            color: KitPalette.error
                            text: page.controller ? qsTr(page.controller.errors[field.modelData[0]] || "") : ""
                        }
                    }
                }
            }
            BottomActionCard {
                centred: true
                width: parent.width
                anchors.bottom: parent.bottom
                Label { font.bold: true; text: qsTr("You Almost Finish") }
                Label { text: qsTr("Please complete the basic information") }
                AppButton {
                    width: parent.width
                    text: qsTr("Continue")
                    onClicked: page.controller.submitGuestForm()
                }
            }
        }
        OtpView { controller: page.controller ? page.controller.otp : null }
        NewPasswordStep { controller: page.controller ? page.controller.newPasswordStep : null }
    }
}
