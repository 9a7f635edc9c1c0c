import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui

// Every family of the kit on one page, for looking at in both directions
// and both schemes.
Rectangle {
    id: gallery

    required property bool rightToLeft
    required property bool dark

    width: 1100
    height: 1700
    color: KitPalette.surface
    LayoutMirroring.enabled: gallery.rightToLeft
    LayoutMirroring.childrenInherit: true
    Material.theme: gallery.dark ? Material.Dark : Material.Light
    Material.primary: KitPalette.primary
    Material.accent: KitPalette.primary

    GridLayout {
        anchors.fill: parent
        anchors.margins: 24
        columns: 3
        columnSpacing: 24
        rowSpacing: 20

        // Page states
        Rectangle {
            Layout.preferredWidth: 320; Layout.preferredHeight: 200
            color: KitPalette.card
            OfflineNotice { anchors.fill: parent; online: false }
        }
        Rectangle {
            Layout.preferredWidth: 320; Layout.preferredHeight: 200
            color: KitPalette.card
            PageStateView { anchors.fill: parent; pageState: PageState.Empty; online: true }
        }
        ColumnLayout {
            Layout.preferredWidth: 320
            LoadMoreFooter { Layout.fillWidth: true; loadStatus: ListLoadStatus.NoMoreData }
            LoadMoreFooter { Layout.fillWidth: true; loadStatus: ListLoadStatus.Loading }
        }

        // Fields and buttons
        ColumnLayout {
            Layout.preferredWidth: 320
            SearchField { Layout.fillWidth: true; searchable: true; clearable: true }
            AppButton { text: KitText.tr("Continue"); onClicked: {} }
            AppButton { text: KitText.tr("Continue"); enabled: false }
        }
        ColumnLayout {
            Layout.preferredWidth: 320
            LabelValueRow { Layout.fillWidth: true; label: KitText.tr("Tuesday, 15 December"); value: "3" }
            SeparatorLine { Layout.fillWidth: true; gap: 4 }
            TitleSubtitleText { Layout.fillWidth: true; title: KitText.tr("Current account"); subtitle: "0010000000YER1" }
            AppDropdown {
                Layout.fillWidth: true
                label: KitText.tr("Account")
                displayText: KitText.tr("Current account")
                items: [{ text: "One", value: 1 }, { text: "Two", value: 2 }]
            }
        }
        ProgressBorderCard {
            Layout.preferredWidth: 300; Layout.preferredHeight: 120
            progress: 0.6
            radius: 14
            Rectangle {
                width: 300; height: 120; radius: 14; color: KitPalette.primaryDark
                Text { anchors.centerIn: parent; text: "1,250 YER"; color: "white"; font.pixelSize: 22 }
            }
        }

        // Stepper and password
        StepFlowView {
            Layout.preferredWidth: 320; Layout.preferredHeight: 320
            flow: StepFlow {
                count: 3
                currentStep: 1
                Component.onCompleted: { setStepState(0, StepState.Complete); markError(2) }
            }
            titles: [KitText.tr("From account"), KitText.tr("To account"), KitText.tr("Amount")]
            contents: [
                Component { Text { text: "-" } },
                Component { Text { text: KitText.tr("Current account"); color: KitPalette.onSurface } },
                Component { Text { text: "-" } }
            ]
            controls: Component {
                RowLayout { AppButton { text: KitText.tr("Continue"); onClicked: {} } AppButton { text: KitText.tr("Previous"); onClicked: {} } }
            }
        }
        PasswordConfirmFields {
            id: passwords
            Layout.preferredWidth: 320
            Component.onCompleted: { rules.newPasswordChanged("Abcdef1"); rules.validateNewPassword("Abcdef1") }
        }
        ColumnLayout {
            Layout.preferredWidth: 320
            spacing: 16
            ActivationPrompt { accountNumber: "0010000000YER1"; channel: "tesa" }
            ActivationPrompt { accountNumber: "0010000000YER1"; channel: "local" }
        }

        // Tiles, badges and headers
        ServiceGrid {
            Layout.preferredWidth: 320
            items: [{ title: KitText.tr("Transfers") }, { title: KitText.tr("Bills") }, { title: KitText.tr("Gold") }]
        }
        ColumnLayout {
            Layout.preferredWidth: 320
            spacing: 12
            RowLayout {
                spacing: 24
                CornerBadge {
                    width: 110; height: 80; message: KitText.tr("New")
                    Rectangle { width: 110; height: 80; color: KitPalette.card; border.color: KitPalette.divider }
                }
                CornerBadge {
                    width: 110; height: 80; message: KitText.tr("New"); corner: "topStart"
                    Rectangle { width: 110; height: 80; color: KitPalette.card; border.color: KitPalette.divider }
                }
            }
            ControllerPageHeader { Layout.fillWidth: true; title: KitText.tr("Electricity bill payment") }
            RowLayout {
                spacing: 16
                AmountTrendLabel { color: "#4CAF50"; label: KitText.tr("Your profit"); amount: 5; amountText: "5.25 USD" }
                AmountTrendLabel { color: "#F44336"; label: KitText.tr("Your lose"); amount: -2; amountText: "2 USD" }
                LegendItem { color: "#FFC107"; label: KitText.tr("Total") }
            }
        }
        ColumnLayout {
            Layout.preferredWidth: 320
            TitledGroupBox {
                Layout.fillWidth: true
                title: KitText.tr("Card")
                Text { text: "1234  5678  1234  5678"; color: KitPalette.onSurface }
            }
            ResponsiveSwitch {
                Layout.fillWidth: true; Layout.preferredHeight: 24
                narrow: Component { Text { text: "narrow"; color: KitPalette.onSurface } }
                medium: Component { Text { text: "medium"; color: KitPalette.onSurface } }
            }
            RowLayout {
                spacing: 16
                StepErrorTriangle { color: "red" }
                StoryRing { width: 48; height: 48; segments: PainterRules.storyRingSegments(4, 3); secondColour: KitPalette.onSurface }
                TooltipArrow { color: KitPalette.primary }
            }
            AccountOptionTile { Layout.fillWidth: true; label: KitText.tr("Current account"); accountNumber: "0010000000YER1"; balance: -1250.4; checked: true }
            AccountMenuEntry { Layout.fillWidth: true; label: KitText.tr("Current account"); accountNumber: "0010000000USD1"; balance: 1250.4; currency: "USD" }
        }

        TransactionLimitsPanel {
            Layout.columnSpan: 2
            Layout.preferredWidth: 660
            windowWidth: 700
            expanded: true
            minimumText: "100 YER"
            maximumText: "5,000 YER"
            periods: [{ period: "DAILY", maxAmount: 1000, maxCount: 10, amount: 250, count: 4 },
                      { period: "MONTHLY", maxAmount: 20000, maxCount: 50, amount: 15000, count: 30 }]
        }
        Item { Layout.fillWidth: true }

        AngledBackdrop {
            Layout.columnSpan: 3
            Layout.fillWidth: true
            Layout.preferredHeight: 200
            windowWidth: 1100
            windowHeight: 400
            Text { text: KitText.tr("Sign in"); color: KitPalette.onPrimary; font.pixelSize: 24 }
        }
    }
}
