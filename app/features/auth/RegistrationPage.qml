pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Auth

// "/app/auth/register": open or activate a bank account through the
// partner platform, then the form the server defines.
Page {
    id: page

    property RouteRecord route
    required property RegistrationController controller
    property bool standalone

    background: Rectangle { color: KitPalette.background }
    header: KitToolBar {
        Material.background: "transparent"
        Material.elevation: 0
        RowLayout {
            anchors.fill: parent
            ToolButton {
                objectName: "registrationBack"
                font.family: "MaterialIcons"
                font.pixelSize: 24
                text: "\ue5c4"
                transform: Scale { origin.x: 24; xScale: page.LayoutMirroring.enabled ? -1 : 1 }
                onClicked: page.controller.leave()
            }
            Label {
                Layout.fillWidth: true
                font.pixelSize: 20
                text: page.controller && page.controller.step > 0 ? qsTr("Additional Information") : qsTr(" ")
            }
        }
    }

    PartnerBrowserHost {
        session: page.controller ? page.controller.partnerSession : null
    }

    StackLayout {
        anchors.fill: parent
        currentIndex: !page.controller || page.controller.step === 0 ? 0
                    : page.controller.opening ? 1 : 2

        // The start: the choice and the partner sign-in.
        Item {
            Image {
                anchors.fill: parent
                fillMode: Image.Tile
                opacity: 0.25
                source: App.assetUrl("packages/zivra/assets/images/pattern.svg")
            }
            BottomActionCard {
                objectName: "registrationStart"
                width: parent.width
                anchors.bottom: parent.bottom
                centred: page.controller !== null && !page.controller.guestAllowed

                OfflineNotice {
                    width: parent.width
                    height: 120
                    visible: page.controller !== null && page.controller.loadingOptions
                    online: page.controller ? page.controller.online : true
                    onRetry: page.controller.reloadOptions()
                }
                Label {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    visible: page.controller !== null && !page.controller.loadingOptions
                    font.bold: true
                    font.pixelSize: 20
                    text: qsTr("Account Registration")
                }
                Label {
                    visible: page.controller !== null && !page.controller.loadingOptions && page.controller.guestAllowed
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft   // the start side, mirrored in Arabic
                    wrapMode: Text.Wrap
                    text: qsTr("You can open new account quickly with 2 steps")
                }
                AppButton {
                    objectName: "registerGuest"
                    visible: page.controller !== null && !page.controller.loadingOptions && page.controller.guestAllowed
                    width: parent.width
                    text: qsTr("Register")
                    onClicked: page.controller.openGuestRegistration()
                }
                Label {
                    visible: page.controller !== null && !page.controller.loadingOptions
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft   // the start side, mirrored in Arabic
                    wrapMode: Text.Wrap
                    text: page.controller && page.controller.guestAllowed
                          ? qsTr("You can activate existing bank account through tesa platform")
                          : qsTr("You can open/activate bank account through tesa platform")
                }
                Flow {
                    visible: page.controller !== null && !page.controller.loadingOptions && !page.controller.guestAllowed
                    width: parent.width
                    spacing: 8
                    RadioButton {
                        objectName: "typeOpen"
                        text: qsTr("Open Bank Account")
                        checked: page.controller !== null && page.controller.registrationType === 1
                        onToggled: if (checked) page.controller.registrationType = 1
                    }
                    RadioButton {
                        objectName: "typeActivate"
                        visible: page.controller !== null && page.controller.activationAllowed
                        text: qsTr("Activate exist Account")
                        checked: page.controller !== null && page.controller.registrationType === 2
                        onToggled: if (checked) page.controller.registrationType = 2
                    }
                }
                PartnerSignInButton {
                    objectName: "partnerSignIn"
                    // Columns do not mirror: start side by hand.
                    x: LayoutMirroring.enabled ? parent.width - width : 0
                    visible: page.controller !== null && !page.controller.loadingOptions
                    enabled: page.controller !== null && page.controller.partnerSession === null
                    label: qsTr("Sign in by Tesa")
                    onClicked: page.controller.signInWithPartner()
                }
            }
        }

        // Opening: the opening's own form steps.
        Loader {
            active: page.controller !== null && page.controller.opening !== null
            sourceComponent: FormStepBody {
                steps: page.controller.opening
                finalText: qsTr("Enjoy your bank account & complete the final step")
                onContinued: page.controller.opening.submitOpeningForm()
                onRetry: page.controller.reloadOptions()
            }
        }

        // Activation: the final step.
        FormStepBody {
            steps: page.controller
            finalText: qsTr("Enjoy your account & complete the final step")
            onContinued: page.controller.submitActivationForm()
            onRetry: page.controller.reloadOptions()
        }
    }
}
