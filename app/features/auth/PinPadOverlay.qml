pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui
import Zivra.Auth

// The payment PIN pad: only an accepted PIN (or biometrics, where the
// machine has them) completes the caller's operation.
Rectangle {
    id: pad

    property PinPadController controller
    // Shown in full: the pad has faded in. Before that it takes no press, so
    // that the second click of a double click on what opened it (a press the
    // customer began before seeing the pad) types no digit.
    readonly property bool ready: pad.controller !== null && pad.controller.visible && pad.opacity === 1

    objectName: "pinPad"
    color: KitPalette.background
    opacity: pad.controller && pad.controller.visible ? 1 : 0
    // Typed digits (Latin or Arabic-Indic) and Backspace work as the keys do.
    focus: true
    Keys.onPressed: event => { event.accepted = pad.controller !== null && pad.controller.keyTyped(event.key, event.text) }
    Component.onCompleted: pad.forceActiveFocus()
    Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.InOutCubic } }

    Item {
        anchors.fill: parent
        anchors.leftMargin: AuthLayout.padSideMargin(pad.width)
        anchors.rightMargin: AuthLayout.padSideMargin(pad.width)

        ToolButton {
            anchors.right: parent.right
            font.family: "MaterialIcons"
            font.pixelSize: 24
            text: "\ue5cd"
            onClicked: pad.controller.close()
        }

        Column {
            id: head
            anchors.horizontalCenter: parent.horizontalCenter
            y: 24
            spacing: 8
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 64
                height: 64
                radius: 32
                color: KitPalette.primaryContainer
                Text {
                    anchors.centerIn: parent
                    font.family: "MaterialIcons"
                    font.pixelSize: 32
                    color: KitPalette.primary
                    text: "\ue897"
                }
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                font.bold: true
                font.pixelSize: 20
                text: qsTr("Payment Verification")
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Please enter your app PIN code")
            }
            Label {
                objectName: "pinPadError"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: text !== ""
                color: KitPalette.error
                text: pad.controller ? pad.controller.error : ""
            }
            Row {
                objectName: "pinPadDots"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 14
                topPadding: 12
                Repeater {
                    model: 4
                    delegate: Rectangle {
                        id: dot
                        required property int index
                        readonly property int entered: pad.controller ? pad.controller.entered : 0
                        width: dot.index === dot.entered - 1 && !(pad.controller && pad.controller.dotPop) ? 20 : 10
                        height: dot.index === dot.entered - 1 && pad.controller && pad.controller.dotPop ? 20 : 10
                        radius: 5
                        color: KitPalette.primary
                        opacity: dot.index < dot.entered ? 1 : 0.5
                        Behavior on width { NumberAnimation { duration: 300 } }
                        Behavior on height { NumberAnimation { duration: 300 } }
                    }
                }
            }
        }

        ShakeView {
            id: shaker
            anchors.top: head.bottom
            anchors.topMargin: 16
            anchors.bottom: forgot.top
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 420)
            trigger: pad.controller ? pad.controller.shake : false

            Grid {
                id: keys
                // Keys as large as the box between the dots and "forgot
                // PIN" holds: a short window (or the error line) shrinks them.
                readonly property real keySize: AuthLayout.padKeySize(shaker.height)
                anchors.centerIn: parent
                columns: 3
                spacing: 12
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                Repeater {
                    model: ["1", "2", "3", "4", "5", "6", "7", "8", "9", "del", "0", "bio"]
                    delegate: KitRoundButton {
                        id: key
                        required property string modelData
                        objectName: "pinKey_" + key.modelData
                        // The pad keeps the keyboard when a key is clicked.
                        focusPolicy: Qt.NoFocus
                        width: keys.keySize
                        height: keys.keySize
                        flat: key.modelData === "del" || key.modelData === "bio"
                        visible: key.modelData !== "bio" || (pad.controller !== null && pad.controller.biometricsOffered)
                        font.family: key.modelData === "del" || key.modelData === "bio" ? "MaterialIcons" : KitPalette.fontFamily
                        font.pixelSize: Math.round((key.modelData === "del" || key.modelData === "bio" ? 26 : 30) * keys.keySize / 72)
                        font.weight: Font.DemiBold
                        text: key.modelData === "del" ? "\ue14a" : key.modelData === "bio" ? "\ue90d" : key.modelData
                        ToolTip.visible: hovered && flat
                        ToolTip.text: key.modelData === "del" ? qsTr("Delete") : qsTr("Enter")
                        onClicked: key.modelData === "del" ? pad.controller.deleteDigit()
                                 : key.modelData === "bio" ? pad.controller.useBiometrics()
                                 : pad.controller.addPinDigit(Number(key.modelData))
                    }
                }
            }
        }

        Row {
            id: forgot
            objectName: "pinPadForgot"
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 16
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4
            Label { anchors.verticalCenter: parent.verticalCenter; text: qsTr("Forget the pin?") }
            KitButton {
                flat: true
                text: qsTr("click here") + " " + qsTr("to logout")
                onClicked: pad.controller.logout()
            }
        }
    }

    // Over the keys until the pad is shown: it takes every press meanwhile
    // and, let go as the pad becomes ready, leaves that press to no key.
    MouseArea {
        objectName: "pinPadPressGuard"
        anchors.fill: parent
        z: 1
        enabled: !pad.ready
        acceptedButtons: Qt.AllButtons
    }
}
