import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui

// One family of the kit per page, for looking at in both directions, both
// schemes and at phone and desktop widths.
Rectangle {
    id: gallery

    required property bool rightToLeft
    required property bool dark
    required property string family
    required property real pageWidth
    property AmountExchange exchange: null

    readonly property real cardWidth: Math.min(gallery.pageWidth - 48, 380)

    width: gallery.pageWidth
    height: flow.implicitHeight + 48
    color: KitPalette.surface
    LayoutMirroring.enabled: gallery.rightToLeft
    LayoutMirroring.childrenInherit: true
    Material.theme: gallery.dark ? Material.Dark : Material.Light
    Material.primary: KitPalette.primary
    Material.accent: KitPalette.primary

    Flow {
        id: flow
        x: 24
        y: 24
        width: gallery.width - 48
        spacing: 24
        Loader {
            id: familyLoader
            width: flow.width
            sourceComponent: ({ states: states, forms: forms, dialogs: dialogs, tiles: tiles, steps: steps,
                                decor: decor })[gallery.family]
        }
    }

    component Card: Rectangle {
        default property alias content: holder.data
        width: gallery.cardWidth
        height: holder.childrenRect.height + 24
        color: KitPalette.card
        radius: 8
        border.color: KitPalette.divider
        Item {
            id: holder
            x: 12
            y: 12
            width: parent.width - 24
            height: childrenRect.height
        }
    }

    Component {
        id: states
        Flow {
            spacing: 24
            Card { OfflineNotice { width: parent.width; height: 180; online: false } }
            Card { PageStateView { width: parent.width; height: 180; pageState: PageState.Empty; online: true } }
            Card {
                PageStateView {
                    width: parent.width; height: 180; pageState: PageState.Error; online: true
                    errorText: KitText.tr("Server is down")
                }
            }
            Card {
                Column {
                    width: parent.width
                    spacing: 8
                    ShinePlaceholder { width: parent.width; height: 40; running: false }
                    ShinePlaceholder { width: parent.width * 0.6; height: 16; running: false }
                    PullToRefreshList {
                        width: parent.width
                        height: 160
                        model: 2
                        loadStatus: ListLoadStatus.NoMoreData
                        delegate: LabelValueRow { required property int index; width: parent ? parent.width : 0; label: KitText.tr("Current account"); value: String(index + 1) }
                    }
                }
            }
            Card {
                Column {
                    width: parent.width
                    LoadMoreFooter { width: parent.width; loadStatus: ListLoadStatus.NoMoreData }
                    LoadMoreFooter { width: parent.width; loadStatus: ListLoadStatus.Loading }
                    LoadMoreFooter { width: parent.width; loadStatus: ListLoadStatus.Failed }
                    SearchField { width: parent.width; searchable: true; clearable: true }
                }
            }
        }
    }

    Component {
        id: forms
        Flow {
            spacing: 24
            Card {
                Column {
                    width: parent.width
                    spacing: 12
                    AppButton { text: KitText.tr("Continue"); onClicked: {} }
                    AppButton { text: KitText.tr("Continue"); enabled: false }
                    AppDropdown {
                        width: parent.width
                        label: KitText.tr("Account")
                        displayText: KitText.tr("Current account")
                        items: [{ text: "One", value: 1 }, { text: "Two", value: 2 }]
                    }
                    CardNumberField { width: parent.width; label: KitText.tr("Card number") }
                }
            }
            Card {
                PasswordConfirmFields {
                    width: parent.width
                    Component.onCompleted: { rules.newPasswordChanged("Abcdef1"); rules.validateNewPassword("Abcdef1") }
                }
            }
            Card {
                Loader {
                    width: parent.width
                    active: gallery.exchange !== null
                    sourceComponent: AmountQuantityField { exchange: gallery.exchange }
                }
            }
            Card {
                ExpansionPanelGroup {
                    width: parent.width
                    expanded: [false, true, false]
                    header: Text {
                        property int index
                        text: KitText.tr("Limits") + " " + (index + 1)
                        color: KitPalette.onSurface
                        leftPadding: 12
                    }
                    body: Text { text: KitText.tr("Current account"); color: KitPalette.onSurface; padding: 16 }
                }
            }
        }
    }

    Component {
        id: dialogs
        Flow {
            spacing: 24
            Repeater {
                model: [
                    { kind: "ERROR", message: "Server is down", confirm: "", close: "Close" },
                    { kind: "NORMAL", message: "operation_accomplished_successfully", confirm: "OK", close: "Cancel" },
                    { kind: "INFO", message: "Account", confirm: "Continue", close: "Close" },
                    { kind: "LOADING", message: "please_wait", confirm: "", close: "" }
                ]
                delegate: Rectangle {
                    required property var modelData
                    width: 260
                    height: 260
                    color: "#8a000000"
                    MessageDialog {
                        anchors.centerIn: parent
                        windowWidth: gallery.pageWidth
                        kind: parent.modelData.kind
                        message: parent.modelData.message
                        confirmText: KitText.tr(parent.modelData.confirm)
                        closeText: parent.modelData.close
                        translatesLabels: true
                    }
                }
            }
            Rectangle {
                width: Math.min(gallery.pageWidth - 48, 600)
                height: 220
                color: "#8a000000"
                AppBottomSheet {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    windowWidth: parent.width
                    message: "Account"
                    confirmText: KitText.tr("Continue")
                    closeText: "Close"
                }
            }
        }
    }

    Component {
        id: tiles
        Flow {
            spacing: 24
            Card {
                Column {
                    width: parent.width
                    AccountOptionTile { width: parent.width; label: KitText.tr("Current account"); accountNumber: "0010000000YER1CURC"; balance: -1250.4; checked: true }
                    AccountOptionTile { width: parent.width; label: KitText.tr("Current account"); accountNumber: "0010000000USD1CURC" }
                    AccountMenuEntry { width: parent.width; label: KitText.tr("Current account"); accountNumber: "0010000000USD1CURC"; balance: 1250.4; currency: "USD" }
                    LabelValueRow { width: parent.width; label: KitText.tr("Tuesday, 15 December"); value: "3" }
                }
            }
            Card {
                PagedCarousel {
                    width: parent.width
                    height: 90
                    viewportFraction: 0.8
                    model: 3
                    delegate: Rectangle {
                        required property int index
                        width: ListView.view.width * 0.8 - 8
                        height: 90
                        radius: 12
                        color: KitPalette.primaryDark
                        Text { anchors.centerIn: parent; text: (index + 1) + " / 3"; color: "white"; font.pixelSize: 18 }
                    }
                }
            }
            Card {
                ServiceGrid {
                    width: parent.width
                    items: [{ title: KitText.tr("Transfers") }, { title: KitText.tr("Bills") }, { title: KitText.tr("Gold") }]
                }
            }
            Card {
                Column {
                    width: parent.width
                    spacing: 12
                    Row {
                        spacing: 24
                        CornerBadge {
                            width: 110; height: 80; message: KitText.tr("New")
                            Rectangle { width: 110; height: 80; color: KitPalette.surface; border.color: KitPalette.divider }
                        }
                        CornerBadge {
                            width: 110; height: 80; message: KitText.tr("New"); corner: "topStart"
                            Rectangle { width: 110; height: 80; color: KitPalette.surface; border.color: KitPalette.divider }
                        }
                    }
                    ControllerPageHeader { width: parent.width; title: KitText.tr("Electricity bill payment") }
                    Row {
                        spacing: 16
                        AmountTrendLabel { color: "#4CAF50"; label: KitText.tr("Your profit"); amount: 5; amountText: "5.25 USD" }
                        AmountTrendLabel { color: "#F44336"; label: KitText.tr("Your lose"); amount: -2; amountText: "2 USD" }
                        LegendItem { color: "#FFC107"; label: KitText.tr("Total") }
                    }
                    TitledGroupBox {
                        width: parent.width
                        title: KitText.tr("Card")
                        Text { text: "1234  5678  1234  5678"; color: KitPalette.onSurface }
                    }
                    ActivationPrompt { accountNumber: "0010000000YER1CURC"; channel: "tesa" }
                }
            }
            Card {
                // As wide as a form's amount field on this window.
                width: gallery.pageWidth - 48
                TransactionLimitsPanel {
                    width: parent.width
                    windowWidth: gallery.pageWidth
                    expanded: true
                    minimumText: "100 YER"
                    maximumText: "5,000 YER"
                    periods: [{ period: "DAILY", maxAmount: 1000, maxCount: 10, amount: 250, count: 4 },
                              { period: "MONTHLY", maxAmount: 20000, maxCount: 50, amount: 15000, count: 30 }]
                }
            }
        }
    }

    Component {
        id: steps
        Flow {
            spacing: 24
            Card {
                StepFlowView {
                    width: parent.width
                    height: 320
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
            }
            Card {
                Column {
                    width: parent.width
                    spacing: 16
                    ProgressBorderCard {
                        width: parent.width; height: 110
                        progress: 0.6
                        radius: 14
                        Rectangle {
                            width: parent.width; height: 110; radius: 14; color: KitPalette.primaryDark
                            Text { anchors.centerIn: parent; text: "1,250 YER"; color: "white"; font.pixelSize: 22 }
                        }
                    }
                    SeparatorLine { width: parent.width; gap: 4 }
                    TitleSubtitleText { width: parent.width; title: KitText.tr("Current account"); subtitle: "0010000000YER1CURC" }
                    Row {
                        spacing: 16
                        StepErrorTriangle { color: "red" }
                        StoryRing { width: 48; height: 48; segments: PainterRules.storyRingSegments(4, 3); secondColour: KitPalette.onSurface }
                        TooltipArrow { color: KitPalette.primary }
                    }
                }
            }
        }
    }

    Component {
        id: decor
        Flow {
            spacing: 24
            AngledBackdrop {
                width: Math.min(gallery.pageWidth - 48, 600)
                height: 200
                windowWidth: width
                windowHeight: 400
                Text { text: KitText.tr("Sign in"); color: KitPalette.onPrimary; font.pixelSize: 24 }
            }
            PlainMapView {
                width: gallery.cardWidth
                height: 300
                latitude: 15.3321472
                longitude: 44.1974784
                markers: [{ latitude: 15.3326, longitude: 44.1969, title: "Branch" },
                          { latitude: 15.3317, longitude: 44.1981, title: "ATM" }]
                position: ({ latitude: 15.3321472, longitude: 44.1974784 })
            }
            Rectangle {
                width: gallery.cardWidth
                height: offer.implicitHeight + 32
                color: "white"
                Column {
                    id: offer
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 8
                    PelloTitle { width: parent.width; firstPillColor: "#E0E0E0" }
                    FeatureRow { width: parent.width; icon: "\ue163"; mirrorIcon: true; titleKey: "Transfers"; textKey: "Fast transfers to any account" }
                    FeatureRow { width: parent.width; icon: "\ue870"; titleKey: "Card"; textKey: "A card for every day" }
                }
            }
            PlasmaBackdrop { width: gallery.cardWidth; height: 200; running: false }
        }
    }
}
