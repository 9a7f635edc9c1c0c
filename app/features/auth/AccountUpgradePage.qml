pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Auth

// "/app/profile/upgrade": the offer, the partner sign-in, then the form.
Page {
    id: page

    property RouteRecord route
    required property AccountUpgradeController controller
    property bool standalone

    background: Rectangle { color: KitPalette.background }
    header: KitToolBar {
        visible: page.controller !== null && page.controller.step > 0
        Material.background: "transparent"
        Material.elevation: 0
        RowLayout {
            anchors.fill: parent
            ToolButton {
                font.family: "MaterialIcons"
                font.pixelSize: 24
                text: "\ue5c4"
                transform: Scale { origin.x: 24; xScale: page.LayoutMirroring.enabled ? -1 : 1 }
                onClicked: page.controller.leave()
            }
            Label {
                Layout.fillWidth: true
                font.pixelSize: 20
                text: qsTr("Additional Information")
            }
        }
    }

    PartnerBrowserHost {
        session: page.controller ? page.controller.partnerSession : null
    }

    StackLayout {
        anchors.fill: parent
        currentIndex: page.controller && page.controller.step > 0 ? 1 : 0

        // The offer, over the pattern on the moving backdrop.
        Item {
            PlasmaBackdrop {
                objectName: "upgradeBackdrop"
                anchors.fill: parent
                running: !App.controller.allowPowerSaving
            }
            Image {
                anchors.fill: parent
                fillMode: Image.Tile
                source: App.assetUrl("packages/zivra/assets/images/pattern.svg")
                opacity: 0.25
            }
            Flickable {
                anchors.fill: parent
                anchors.topMargin: 56
                contentHeight: offer.implicitHeight + 32
                clip: true
                ColumnLayout {
                    id: offer
                    width: Math.min(parent.width - 32, 600)
                    x: (parent.width - width) / 2
                    spacing: 12
                    Label {
                        objectName: "upgradeHeading"
                        Layout.alignment: Qt.AlignHCenter
                        color: "black"
                        font.pixelSize: 18
                        text: qsTr("Upgrade Now To")
                    }
                    PelloTitle {
                        objectName: "upgradeTitle"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.maximumWidth: offer.width
                        firstPillColor: "#E0E0E0"
                        powerSaving: App.controller.allowPowerSaving
                    }
                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        color: "black"
                        text: qsTr("Feel like a pro")
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: features.implicitHeight + 32
                        radius: 16
                        color: "white"
                        ColumnLayout {
                            id: features
                            x: 16
                            y: 16
                            width: parent.width - 32
                            spacing: 0
                            Repeater {
                                // The send arrow points along the reading direction.
                                model: [
                                    { icon: KitIcons.transferMoney, mirror: true, title: "Transfer money",
                                      text: "To anyone & anywhere" },
                                    { icon: KitIcons.sendGifts, mirror: false, title: "Send gifts",
                                      text: "Surprise your friends and loved ones and send them a gift" },
                                    { icon: KitIcons.payBills, mirror: false, title: "Pay your bills",
                                      text: "Pay your bills and various obligations through sadad service" },
                                    { icon: KitIcons.manageAccount, mirror: false, title: "Manage your account",
                                      text: "Manage your account and finances in a way you've never seen before" }
                                ]
                                delegate: FeatureRow {
                                    required property var modelData
                                    required property int index
                                    objectName: "upgradeFeature_" + index
                                    Layout.fillWidth: true
                                    icon: modelData.icon
                                    mirrorIcon: modelData.mirror
                                    titleKey: modelData.title
                                    textKey: modelData.text
                                    powerSaving: App.controller.allowPowerSaving
                                }
                            }
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        color: "black"
                        text: qsTr("You can upgrade and open bank account through tesa platform")
                    }
                    PartnerSignInButton {
                        objectName: "partnerSignIn"
                        Layout.alignment: Qt.AlignHCenter
                        pill: true
                        logoSize: 25
                        boldLabel: true
                        enabled: page.controller !== null && page.controller.partnerSession === null
                        label: qsTr("Sign in by Tesa")
                        onClicked: page.controller.signInWithPartner()
                    }
                }
            }
            ToolButton {
                objectName: "upgradeClose"
                // The start corner: anchors mirror in right-to-left.
                anchors.left: parent.left
                anchors.leftMargin: 8
                y: 8
                font.family: "Material Icons"
                font.pixelSize: 24
                text: KitIcons.close
                onClicked: page.controller.leave()
            }
        }

        FormStepBody {
            steps: page.controller
            finalText: qsTr("Enjoy your bank account & complete the final step")
            onContinued: page.controller.submitOpeningForm()
        }
    }
}
