pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Accounts

// "/app/currency/add/:currency": the source account, the currency, the new
// account's branch and product, then the opening.
Page {
    id: page

    property RouteRecord route
    required property OpenCurrencyAccountController controller
    property bool standalone

    // A step's number (or its mark), title and subtitle.
    component StepHeader: RowLayout {
        id: header
        required property int index
        required property string title
        required property string subtitle
        required property int stepState
        readonly property string mark: header.stepState === StepState.Complete ? "\ue5ca"
                                     : header.stepState === StepState.Editing ? "\ue3c9" : ""
        spacing: 12
        Rectangle {
            width: 28; height: 28; radius: 14
            color: header.stepState === StepState.Indexed ? "#9E9E9E" : KitPalette.primary
            Label {
                anchors.centerIn: parent
                visible: header.mark !== ""
                color: "white"
                font.family: "Material Icons"
                text: header.mark
            }
            Label {
                anchors.centerIn: parent
                visible: header.mark === ""
                color: "white"
                text: header.index + 1
            }
        }
        ColumnLayout {
            spacing: 0
            Label { objectName: "stepTitle_" + header.index; font.bold: true; text: qsTr(header.title) }
            Label {
                objectName: "stepSubtitle_" + header.index
                visible: text !== ""
                opacity: 0.7
                text: header.subtitle
            }
        }
    }

    objectName: "openCurrencyAccountPage"
    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        ControllerPageHeader {
            anchors.fill: parent
            title: qsTr("Open new account currency")
            onBack: if (!App.popups.popupOpen) App.router.back()
        }
    }

    PageStateView {
        anchors.fill: parent
        pageState: page.controller ? page.controller.status : PageState.Loading
        online: App.controller.networkStatus
        onRetry: page.controller.retry()
        content: Flickable {
            id: flick
            contentHeight: steps.implicitHeight + 32
            clip: true
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: steps
                readonly property real side: LayoutRules.desktopSidePadding(flick.width, 16)
                x: side
                y: 16
                width: flick.width - 2 * side
                spacing: 8

                StepHeader {
                    index: 0
                    stepState: page.controller.stepStates[0] ?? StepState.Indexed
                    title: "From Account"
                    subtitle: page.controller.sourceAccount
                }
                ListView {
                    objectName: "sourceStep"
                    visible: page.controller.step === 0
                    Layout.fillWidth: true
                    Layout.leftMargin: 40
                    Layout.preferredHeight: Math.min(230, contentHeight)
                    clip: true
                    model: page.controller.sources
                    ScrollBar.vertical: ScrollBar {}
                    delegate: ItemDelegate {
                        id: source
                        required property string key
                        required property string label
                        required property string detail
                        required property bool selected
                        objectName: "source_" + source.key
                        width: ListView.view.width
                        highlighted: source.selected
                        background: Rectangle {
                            radius: 8
                            color: source.selected ? KitPalette.withAlpha(KitPalette.primary, 0.12) : "transparent"
                            border.width: source.selected ? 1 : 0
                            border.color: KitPalette.primary
                        }
                        contentItem: ColumnLayout {
                            spacing: 2
                            Label { text: source.label; font.bold: true }
                            Label { text: source.key; opacity: 0.7; font.pixelSize: 12 }
                            Label { LayoutMirroring.enabled: false; text: source.detail; font.pixelSize: 12 }
                        }
                        onClicked: page.controller.selectCurrencyAccountSource(source.key)
                    }
                }
                StepHeader {
                    index: 1
                    stepState: page.controller.stepStates[1] ?? StepState.Indexed
                    title: "Currency to open"
                    subtitle: page.controller.currencySubtitle
                }
                ListView {
                    objectName: "currencyStep"
                    visible: page.controller.step === 1
                    Layout.fillWidth: true
                    Layout.leftMargin: 40
                    Layout.preferredHeight: Math.min(230, contentHeight)
                    clip: true
                    model: page.controller.currencyOptions
                    ScrollBar.vertical: ScrollBar {}
                    delegate: RadioDelegate {
                        id: currencyChoice
                        required property string key
                        required property string label
                        required property bool selected
                        objectName: "currency_" + currencyChoice.key
                        width: ListView.view.width
                        text: currencyChoice.label
                        checked: currencyChoice.selected
                        onClicked: page.controller.chooseCurrency(currencyChoice.key)
                    }
                }
                StepHeader {
                    index: 2
                    stepState: page.controller.stepStates[2] ?? StepState.Indexed
                    title: "New account information"
                    subtitle: ""
                }
                RowLayout {
                    objectName: "previewStep"
                    visible: page.controller.step === 2
                    Layout.leftMargin: 40
                    spacing: 24
                    ColumnLayout {
                        Label { font.bold: true; text: qsTr("Branch") }
                        Label { objectName: "previewBranch"; text: page.controller.previewBranch }
                    }
                    ColumnLayout {
                        Label { font.bold: true; text: qsTr("Product") }
                        Label { objectName: "previewProduct"; text: page.controller.previewProduct }
                    }
                }

                RowLayout {
                    Layout.leftMargin: 40
                    spacing: 8
                    KitButton {
                        objectName: "previousButton"
                        visible: page.controller.showPrevious
                        flat: true
                        text: qsTr("Previous")
                        onClicked: page.controller.previous()
                    }
                    AppButton {
                        objectName: "continueButton"
                        text: qsTr("Continue")
                        onClicked: page.controller.next()
                    }
                }
            }
        }
    }
}
