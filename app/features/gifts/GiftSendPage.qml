pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Gifts

// "/app/gift/send": the four steps of a gift, then the review of the
// created gift with its total, "Cancel" and "Confirm".
Page {
    id: page

    property RouteRecord route
    required property GiftSendController controller
    property bool standalone
    readonly property color accent: page.controller.goldMode ? GiftColours.gold : KitPalette.primary

    objectName: "giftSendPage"
    background: Rectangle { color: KitPalette.background }
    Material.accent: page.accent

    Connections {
        target: page.controller
        function onCloseRequested() { App.router.back() }
        function onSendDateRequested(initial: date, first: date, last: date) {
            datePicker.first = first
            datePicker.last = last
            datePicker.chosen = initial
            datePicker.open()
        }
    }

    header: KitToolBar {
        // Dark gold with white ink for a gold account's gifts.
        background: Rectangle { color: page.controller.goldMode ? GiftColours.gold : KitPalette.surface }
        ControllerPageHeader {
            anchors.fill: parent
            ink: page.controller.goldMode ? "white" : KitPalette.onSurface
            title: qsTr(page.controller.title)
            onBack: if (!App.popups.popupOpen) page.controller.back()
        }
    }

    PageStateView {
        anchors.fill: parent
        pageState: page.controller.pageState
        online: App.controller.networkStatus
        errorText: page.controller.errorText
        emptyText: "you have no accounts that support this service"
        onRetry: page.controller.load()
        content: page.controller.reviewing ? review : wizard
    }

    Component {
        id: wizard
        GiftSendWizard { controller: page.controller; accent: page.accent }
    }

    Component {
        id: review
        ListView {
            objectName: "giftReviewList"
            clip: true
            topMargin: 8
            model: page.controller.reviewRows
            delegate: RowLayout {
                id: row
                required property var modelData
                required property int index
                objectName: "giftReviewRow_" + index
                width: Math.min(ListView.view.width - 32, 720)
                x: (ListView.view.width - width) / 2
                height: 56
                spacing: 12
                Rectangle {
                    width: 32
                    height: 32
                    radius: 16
                    color: page.accent
                    Text { anchors.centerIn: parent; text: String(row.modelData.position); color: "white"; font.family: KitPalette.fontFamily }
                }
                Text {
                    Layout.fillWidth: true
                    text: row.modelData.name
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    font.family: KitPalette.fontFamily
                    color: KitPalette.onSurface
                }
                Text {
                    visible: row.modelData.amount !== ""
                    textFormat: Text.StyledText
                    text: row.modelData.amount + " <small>" + row.modelData.currency + "</small>"
                    font.family: KitPalette.fontFamily
                    font.bold: true
                    color: KitPalette.onSurface
                }
            }
        }
    }

    footer: Rectangle {
        visible: page.controller.reviewing
        implicitHeight: visible ? bar.implicitHeight + 24 : 0
        color: KitPalette.surface
        radius: 12
        Rectangle { width: parent.width; height: 1; color: Qt.rgba(0, 0, 0, 0.2) }
        ColumnLayout {
            id: bar
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 720)
            spacing: 8
            Text {
                objectName: "giftReviewTotal"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.StyledText
                font.family: KitPalette.fontFamily
                color: KitPalette.onSurface
                text: qsTr("Total") + " : <b>" + page.controller.reviewTotal + "</b>"
            }
            RowLayout {
                visible: !page.controller.confirming
                Layout.fillWidth: true
                spacing: 12
                AppButton {
                    objectName: "giftReviewCancel"
                    Layout.fillWidth: true
                    backgroundColor: KitPalette.surface
                    textColor: page.accent
                    text: qsTr("Cancel").toUpperCase()
                    onClicked: page.controller.cancelReview()
                }
                AppButton {
                    objectName: "giftReviewConfirm"
                    Layout.fillWidth: true
                    backgroundColor: page.accent
                    text: qsTr("Confirm").toUpperCase()
                    onClicked: page.controller.confirmGift()
                }
            }
        }
    }

    DatePickerDialog {
        id: datePicker
        anchors.centerIn: parent
        onPicked: date => {
            timePicker.pickedDay = date
            timePicker.open()
        }
    }
    TimePickerDialog {
        id: timePicker
        property date pickedDay
        anchors.centerIn: parent
        startHour: new Date().getHours()
        startMinute: new Date().getMinutes()
        onPicked: (hour, minute) => page.controller.setSendDate(timePicker.pickedDay, hour, minute)
    }
}
