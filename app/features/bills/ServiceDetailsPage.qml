pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Forms
import Zivra.Bills

// "/app/service/details/:service": one biller's payment: the subscriber
// number and what the switch knows of it, the biller's own form or an
// amount and a note, and "Continue" into the transaction flow.
Page {
    id: page

    property RouteRecord route
    required property ServiceDetailsController controller
    property bool standalone

    readonly property real sidePadding: LayoutRules.desktopSidePadding(page.width, 16)

    objectName: "serviceDetailsPage"
    background: Rectangle { color: KitPalette.background }
    Component.onCompleted: page.controller.open()

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        PageHeader {
            anchors.fill: parent
            title: qsTr(page.controller.title)
            route: page.route
            onBack: if (!App.popups.popupOpen) App.router.back()
            ToolButton {
                objectName: "favouriteSubscribersButton"
                visible: page.controller.offersSavedSubscribers
                onClicked: page.controller.pickSaved()
                contentItem: Row {
                    spacing: 4
                    KitIcon { anchors.verticalCenter: parent.verticalCenter; glyph: "\ue87d"; color: KitPalette.error }
                    Label { anchors.verticalCenter: parent.verticalCenter; text: qsTr("Favorite") }
                }
            }
            ToolButton {
                objectName: "serviceHelpButton"
                visible: page.controller.hasHelpLink
                onClicked: page.controller.openHelp()
                contentItem: KitIcon { glyph: "\ue887"; color: KitPalette.error }
            }
        }
    }

    footer: KitToolBar {
        visible: page.controller.status === PageState.Success && page.controller.detailsVisible
        implicitHeight: footerRow.implicitHeight + 16
        Material.background: KitPalette.surface
        RowLayout {
            id: footerRow
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            CheckBox {
                objectName: "addSubscriberToFavourites"
                Layout.fillWidth: true
                opacity: page.controller.offersSavedSubscribers ? 1 : 0
                enabled: page.controller.offersSavedSubscribers
                text: qsTr("Add subscriber number to favorite list")
                checked: page.controller.addToFavourites
                onToggled: page.controller.addToFavourites = checked
            }
            AppButton {
                objectName: "serviceContinue"
                text: qsTr("Continue")
                onClicked: page.controller.confirm()
            }
        }
    }

    PageStateView {
        anchors.fill: parent
        pageState: page.controller.status
        online: App.controller.networkStatus
        emptyText: qsTr("No data available right now!")
        content: Flickable {
            id: scroller
            objectName: "serviceDetailsScroll"
            clip: true
            contentHeight: body.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: body
                x: 16
                y: 16
                width: scroller.width - 16 - page.sidePadding
                spacing: 0

                FormElementsView {
                    objectName: "serviceForm"
                    visible: page.controller.formOnly
                    width: parent.width
                    builder: page.controller.formOnly ? page.controller.form.builder : null
                }

                Column {
                    visible: !page.controller.formOnly
                    width: parent.width
                    spacing: 4

                    Label {
                        objectName: "subscriberNumberLabel"
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        text: qsTr("Subscriber number")
                        color: KitPalette.primary
                        font.pixelSize: 12
                    }
                    RowLayout {
                        width: parent.width
                        spacing: 4
                        TextField {
                            objectName: "subscriberNumberField"
                            Layout.fillWidth: true
                            placeholderText: qsTr("Enter subscriber number here")
                            inputMethodHints: Qt.ImhDigitsOnly
                            maximumLength: page.controller.numberLength > 0 ? page.controller.numberLength : 32767
                            text: page.controller.subscriberNumber
                            onTextEdited: page.controller.subscriberNumber = text
                            // Typed digits start where the placeholder does.
                            horizontalAlignment: Text.AlignLeft
                        }
                        BusyIndicator {
                            objectName: "inquiryBusy"
                            visible: page.controller.querying
                            Layout.preferredWidth: 30
                            Layout.preferredHeight: 30
                            running: visible
                        }
                        ToolButton {
                            objectName: "subscriberContactsButton"
                            visible: page.controller.offersContacts
                            contentItem: KitIcon { glyph: "\ue0ba"; color: KitPalette.primary }
                            onClicked: page.controller.pickContact()
                        }
                        KitButton {
                            objectName: "subscriberQueryButton"
                            visible: page.controller.showsQueryButton && !page.controller.querying
                            flat: true
                            text: qsTr("Query")
                            onClicked: page.controller.query()
                        }
                    }
                    Label {
                        visible: page.controller.subscriberHint !== ""
                        width: parent.width
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        color: KitPalette.onSurfaceVariant
                        font.pixelSize: 12
                        text: qsTr(page.controller.subscriberHint)
                    }
                    Label {
                        objectName: "subscriberNumberError"
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        visible: page.controller.numberError !== ""
                        color: KitPalette.error
                        font.pixelSize: 12
                        text: qsTr(page.controller.numberError)
                    }

                    Column {
                        visible: page.controller.detailsVisible
                        width: parent.width
                        spacing: 0

                        InquirySummaryTable {
                            objectName: "inquiryTable"
                            width: parent.width
                            topPadding: 12
                            controller: page.controller
                        }
                        FormElementsView {
                            objectName: "serviceForm"
                            visible: page.controller.hasForm
                            width: parent.width
                            builder: page.controller.hasForm && !page.controller.formOnly ? page.controller.form.builder : null
                        }
                        Column {
                            visible: !page.controller.hasForm
                            width: parent.width
                            topPadding: 16
                            spacing: 4
                            Label {
                                width: parent.width
                                horizontalAlignment: Text.AlignLeft
                                text: qsTr("Amount")
                                color: KitPalette.primary
                                font.pixelSize: 12
                            }
                            TextField {
                                objectName: "serviceAmountField"
                                width: parent.width
                                placeholderText: qsTr("Enter your amount")
                                inputMethodHints: Qt.ImhFormattedNumbersOnly
                                validator: RegularExpressionValidator {
                                    regularExpression: AmountRules.typingExpression(page.controller.currency, false)
                                }
                                text: page.controller.amount
                                onTextEdited: page.controller.amount = text
                                rightPadding: LayoutMirroring.enabled ? 12 : currencyLabel.width + 16
                                leftPadding: LayoutMirroring.enabled ? currencyLabel.width + 16 : 12
                                Label {
                                    id: currencyLabel
                                    anchors.right: parent.right
                                    anchors.rightMargin: 8
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: qsTr(page.controller.currency)
                                    color: KitPalette.onSurfaceVariant
                                }
                            }
                            Label {
                                objectName: "serviceAmountError"
                                width: parent.width
                                horizontalAlignment: Text.AlignLeft
                                visible: page.controller.amountError !== ""
                                color: KitPalette.error
                                font.pixelSize: 12
                                text: qsTr(page.controller.amountError)
                            }
                        }
                        Item { width: 1; height: 24 }
                        Label {
                            objectName: "serviceNoteLabel"
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: qsTr("Note")
                            color: KitPalette.primary
                            font.pixelSize: 12
                        }
                        TextArea {
                            objectName: "serviceNoteField"
                            width: parent.width
                            placeholderText: qsTr("Enter your note")
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: TextEdit.Wrap
                            text: page.controller.note
                            onTextChanged: page.controller.note = text
                        }
                    }
                }
            }
        }
    }
}
