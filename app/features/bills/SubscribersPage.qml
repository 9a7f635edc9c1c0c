pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Bills

// "/app/subscribers" ("Favorites"): each biller with its saved subscribers;
// a tile opens "Favorite details", the bin deletes.
Page {
    id: page

    property RouteRecord route
    required property SubscribersController controller
    property bool standalone

    objectName: "subscribersPage"
    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        PageHeader {
            anchors.fill: parent
            title: qsTr("Favorites")
            route: page.route
            onBack: if (!App.popups.popupOpen) App.router.back()
            ToolButton {
                objectName: "subscribersSearchButton"
                contentItem: KitIcon { glyph: "\ue8b6"; color: KitPalette.onSurface }
                onClicked: page.controller.searchMode = true
            }
        }
    }

    Column {
        id: searchBox
        width: parent.width
        visible: page.controller.searchMode
        SearchField {
            objectName: "subscribersSearch"
            width: parent.width
            clearable: true
            autofocus: true
            onEdited: text => page.controller.searchText = text
            onCleared: page.controller.searchMode = false
        }
    }

    PageStateView {
        anchors.fill: parent
        anchors.topMargin: searchBox.visible ? searchBox.height : 0
        pageState: page.controller.status
        online: App.controller.networkStatus
        errorText: qsTr("Unknown error")
        emptyText: qsTr("No data available right now!")
        onRetry: page.controller.retryWhenEmpty()
        content: ListView {
            id: list
            objectName: "subscribersList"
            clip: true
            model: page.controller.rows
            delegate: ItemDelegate {
                id: row
                required property int index
                required property string kind
                required property string title
                required property string subtitle
                required property string date
                required property int count
                required property bool expanded
                required property string rowName
                objectName: row.rowName
                width: list.width
                leftPadding: row.kind === "biller" ? 16 : 32
                onClicked: row.kind === "biller" ? page.controller.toggle(row.index) : page.controller.openRow(row.index)
                contentItem: Row {
                    spacing: 12
                    KitIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: row.kind === "add" ? "\ue145" : (row.kind === "biller" ? (row.expanded ? "\ue5ce" : "\ue5cf") : "\ue7fd")
                        color: KitPalette.primary
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: row.width - 140
                        Label {
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            elide: Text.ElideRight
                            font.bold: row.kind === "biller"
                            text: qsTr(row.title)
                        }
                        Label {
                            visible: row.subtitle.length > 0
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            color: KitPalette.onSurfaceVariant
                            text: row.subtitle
                        }
                        Label {
                            visible: row.kind === "subscriber" && row.date.length > 0
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            font.pixelSize: 11
                            color: KitPalette.onSurfaceVariant
                            text: row.date
                        }
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: row.kind === "biller" && row.count > 0
                        text: row.count
                        color: KitPalette.primary
                    }
                    ToolButton {
                        objectName: row.rowName + "_delete"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: row.kind === "subscriber"
                        contentItem: KitIcon { glyph: "\ue872"; color: KitPalette.error }
                        onClicked: page.controller.deleteRow(row.index)
                    }
                }
            }
        }
    }

    // "Favorite details": add a subscriber, or change a saved one's number.
    // No ids inside: the content item is a deferred property.
    Dialog {
        objectName: "subscriberDialog"
        anchors.centerIn: parent
        width: Math.min(page.width - 32, 420)
        modal: true
        closePolicy: Popup.CloseOnEscape
        visible: page.controller.dialogOpen
        title: qsTr("Favorite details")
        onRejected: page.controller.closeDialog()
        contentItem: Column {
            spacing: 8
            KitTextField {
                objectName: "subscriberNickName"
                width: parent.width
                visible: page.controller.nickNameVisible
                enabled: page.controller.dialogAdding
                placeholderText: qsTr("Enter nick name here")
                text: page.controller.dialogNickName
                onTextEdited: page.controller.dialogNickName = text
            }
            Label {
                visible: page.controller.nickNameError.length > 0
                color: KitPalette.error
                text: qsTr(page.controller.nickNameError)
            }
            Row {
                width: parent.width
                spacing: 8
                KitTextField {
                    objectName: "subscriberNumber"
                    width: parent.width - (page.controller.offersContacts ? 56 : 0)
                    placeholderText: qsTr("Enter subscriber number here")
                    inputMethodHints: Qt.ImhDigitsOnly
                    maximumLength: page.controller.numberLength > 0 ? page.controller.numberLength : 32767
                    text: page.controller.dialogNumber
                    onTextEdited: page.controller.dialogNumber = text
                }
                ToolButton {
                    objectName: "subscriberContacts"
                    visible: page.controller.offersContacts
                    contentItem: KitIcon { glyph: "\ue0ba"; color: KitPalette.primary }
                    onClicked: page.controller.pickContact()
                }
            }
            Label {
                visible: page.controller.numberError.length > 0
                width: parent.width
                wrapMode: Text.Wrap
                color: KitPalette.error
                text: qsTr(page.controller.numberError).replace("%s0", page.controller.numberErrorArgument)
            }
            AppButton {
                objectName: "subscriberSave"
                width: parent.width
                text: qsTr("Save")
                onClicked: page.controller.save()
            }
        }
    }
}
