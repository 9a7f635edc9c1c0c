pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Shell

// "/app/settings": language, themes, and once signed in push, quick access,
// greeting and power saving; then the information rows.
Page {
    id: page

    property RouteRecord route
    required property SettingsController controller
    property bool standalone

    readonly property bool signedIn: controller !== null && controller.authenticated
    readonly property bool customer: controller !== null && controller.customer

    // Each language is named in itself, whatever the language shown.
    function languageName(flag) { return flag === "YE" ? "العربية" : "English" }

    objectName: "settingsPage"
    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        RowLayout {
            anchors.fill: parent
            ToolButton {
                objectName: "backButton"
                font.family: "MaterialIcons"
                font.pixelSize: 24
                text: "\ue5c4"
                // The arrow follows the reading direction.
                LayoutMirroring.enabled: false
                rotation: App.strings.rightToLeft ? 180 : 0
                onClicked: App.router.back()
            }
            Label {
                Layout.fillWidth: true
                font.pixelSize: 20
                text: qsTr("Settings")
                horizontalAlignment: Text.AlignLeft
            }
        }
    }

    component SectionTitle: Label {
        Layout.fillWidth: true
        Layout.topMargin: 16
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        font.pixelSize: 14
        font.bold: true
        color: KitPalette.primary
        horizontalAlignment: Text.AlignLeft
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: list.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: list
            width: Math.min(scroller.width, 720)
            x: (scroller.width - width) / 2
            spacing: 0

            SectionTitle { text: qsTr("Basics") }

            SettingsRow {
                objectName: "languageRow"
                title: qsTr("Language")
                onClicked: languageMenu.open()
                KitButton {
                    id: languageButton
                    objectName: "languageButton"
                    flat: true
                    onClicked: languageMenu.open()
                    contentItem: Row {
                        spacing: 8
                        Image {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 30
                            height: 20
                            source: App.assetUrl(page.controller && page.controller.languageFlag === "YE"
                                                 ? "assets/images/flags/ye.svg" : "assets/images/flags/us.svg")
                            sourceSize.width: 60
                            sourceSize.height: 40
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            LayoutMirroring.enabled: false
                            text: page.languageName(page.controller ? page.controller.languageFlag : "US")
                        }
                    }
                    Menu {
                        id: languageMenu
                        y: languageButton.height
                        // A plain framed surface: the style's shadowed one needs
                        // shader effects, and without them (the software
                        // renderer) the list was drawn see-through over the page.
                        background: Rectangle {
                            implicitWidth: 180
                            radius: 4
                            color: KitPalette.surface
                            border.width: 1
                            border.color: KitPalette.outline
                        }
                        Repeater {
                            model: ["YE", "US"]
                            delegate: MenuItem {
                                id: option
                                required property string modelData
                                objectName: "languageOption_" + modelData
                                contentItem: Row {
                                    spacing: 8
                                    LayoutMirroring.enabled: false
                                    Image {
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: 30
                                        height: 20
                                        source: App.assetUrl(option.modelData === "YE" ? "assets/images/flags/ye.svg"
                                                                                       : "assets/images/flags/us.svg")
                                        sourceSize.width: 60
                                        sourceSize.height: 40
                                    }
                                    Label {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: page.languageName(option.modelData)
                                    }
                                }
                                onTriggered: page.controller.chooseFlag(modelData)
                            }
                        }
                    }
                }
            }

            SectionTitle {
                visible: page.controller !== null && page.controller.themesShown
                text: qsTr("Themes")
            }
            RowLayout {
                visible: page.controller !== null && page.controller.themesShown
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                spacing: 0
                Repeater {
                    model: ["Normal", "Light", "Dark"]
                    // The chosen theme filled in the primary colour (the
                    // style's highlighted button draws its fill on a shadow
                    // layer, which software rendering leaves blank).
                    delegate: AppButton {
                        id: segment
                        required property string modelData
                        required property int index
                        readonly property bool chosen: page.controller !== null && page.controller.themeIndex === index
                        objectName: "themeSegment_" + index
                        Layout.fillWidth: true
                        backgroundColor: chosen ? KitPalette.primary : "transparent"
                        textColor: chosen ? KitPalette.onPrimary : KitPalette.onSurface
                        text: qsTr(modelData)
                        onClicked: page.controller.chooseTheme(segment.index)
                    }
                }
            }

            MenuSeparator { visible: page.signedIn; Layout.fillWidth: true }

            SettingsRow {
                objectName: "pushRow"
                visible: page.signedIn && page.customer
                title: qsTr("push_notifications")
                subtitle: qsTr("push_notifications_description")
                Item {
                    implicitWidth: pushSwitch.implicitWidth
                    implicitHeight: pushSwitch.implicitHeight
                    SettingsSwitch {
                        id: pushSwitch
                        objectName: "pushSwitch"
                        enabled: page.controller !== null && page.controller.pushState === SettingsController.PushKnown
                        checked: page.controller !== null && page.controller.pushAllowed
                        onToggled: {
                            const wanted = checked
                            // The switch shows the server's value until it answers.
                            checked = Qt.binding(() => page.controller !== null && page.controller.pushAllowed)
                            page.controller.setPushAllowed(wanted)
                        }
                    }
                    BusyIndicator {
                        anchors.centerIn: parent
                        width: 32
                        height: 32
                        running: visible
                        visible: page.controller !== null && page.controller.pushState === SettingsController.PushLoading
                    }
                }
            }
            SettingsRow {
                visible: page.signedIn
                title: qsTr("Quick access")
                subtitle: qsTr("Show quick access feature in home page")
                SettingsSwitch {
                    objectName: "quickAccessSwitch"
                    checked: page.controller !== null && page.controller.quickAccessEnabled
                    onToggled: page.controller.setQuickAccessEnabled(checked)
                }
            }
            SettingsRow {
                visible: page.signedIn
                title: qsTr("Greeting")
                subtitle: qsTr("Show greeting message in home page")
                SettingsSwitch {
                    objectName: "greetingSwitch"
                    checked: page.controller !== null && page.controller.greetingEnabled
                    onToggled: page.controller.setGreetingEnabled(checked)
                }
            }
            SettingsRow {
                visible: page.signedIn
                title: qsTr("Power saving")
                subtitle: qsTr("This mode will stop animations to save power")
                SettingsSwitch {
                    objectName: "powerSavingSwitch"
                    checked: page.controller !== null && page.controller.powerSaving
                    onToggled: page.controller.setPowerSaving(checked)
                }
            }
            SettingsRow {
                objectName: "fraudComplaintsRow"
                visible: page.signedIn && page.customer
                title: qsTr("Fraud complaints")
                onClicked: page.controller.openFraudComplaints()
            }

            SectionTitle { text: qsTr("Information") }

            SettingsRow {
                objectName: "developedByRow"
                title: qsTr("Developed by")
                subtitle: qsTr("developed_by_text")
            }
            SettingsRow {
                objectName: "privacyPolicyRow"
                title: qsTr("Privacy policy")
                onClicked: page.controller.openPrivacyPolicy()
            }
            SettingsRow {
                objectName: "updateNowRow"
                title: qsTr("Update now")
            }
            SettingsRow {
                objectName: "appVersionRow"
                title: qsTr("App version")
                subtitle: page.controller ? page.controller.versionText : ""
            }
        }
    }
}
