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
    header: ToolBar {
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

        // The offer.
        Rectangle {
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.lighter(KitPalette.primary, 1.6) }
                GradientStop { position: 1; color: KitPalette.background }
            }
            ToolButton {
                objectName: "upgradeClose"
                x: page.LayoutMirroring.enabled ? parent.width - width - 8 : 8
                y: 8
                font.family: "MaterialIcons"
                font.pixelSize: 24
                text: "\ue5cd"
                onClicked: page.controller.leave()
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
                    Label { Layout.alignment: Qt.AlignHCenter; font.pixelSize: 18; text: qsTr("Upgrade Now To") }
                    Row {
                        Layout.alignment: Qt.AlignHCenter
                        spacing: 8
                        Label { font.pixelSize: 32; font.bold: true; text: "Pello" }
                        Repeater {
                            model: [["Gray", "#9E9E9E"], ["Blue", "#1E88E5"]]
                            delegate: Rectangle {
                                id: pill
                                required property var modelData
                                anchors.verticalCenter: parent.verticalCenter
                                width: pillText.implicitWidth + 16
                                height: 24
                                radius: 12
                                color: pill.modelData[1]
                                Label { id: pillText; anchors.centerIn: parent; color: "white"; text: qsTr(pill.modelData[0]) }
                            }
                        }
                    }
                    Label { Layout.alignment: Qt.AlignHCenter; text: qsTr("Feel like a pro") }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: features.implicitHeight + 24
                        radius: 16
                        color: KitPalette.surface
                        Column {
                            id: features
                            x: 12
                            y: 12
                            width: parent.width - 24
                            spacing: 12
                            Repeater {
                                // Code points of the icon font: swap, gift, receipt, wallet.
                                model: [["\ue8d4", "Transfer money", "To anyone & anywhere"],
                                        ["\ue8f6", "Send gifts", "Surprise your friends and loved ones and send them a gift"],
                                        ["\ue8b0", "Pay your bills", "Pay your bills and various obligations through sadad service"],
                                        ["\ue850", "Manage your account", "Manage your account and finances in a way you've never seen before"]]
                                delegate: RowLayout {
                                    id: feature
                                    required property var modelData
                                    width: features.width
                                    spacing: 12
                                    KitIcon {
                                        size: 28
                                        color: KitPalette.primary
                                        glyph: feature.modelData[0]
                                    }
                                    Column {
                                        Layout.fillWidth: true
                                        Label { font.bold: true; text: qsTr(feature.modelData[1]) }
                                        Label { width: parent.width; wrapMode: Text.Wrap; opacity: 0.75; text: qsTr(feature.modelData[2]) }
                                    }
                                }
                            }
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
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
        }

        FormStepBody {
            steps: page.controller
            finalText: qsTr("Enjoy your bank account & complete the final step")
            onContinued: page.controller.submitOpeningForm()
        }
    }
}
