pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Gifts

// A tab of sent gifts: person gifts by day, or group gifts each with its
// receivers; a card per transaction.
Item {
    id: view

    required property GiftsController controller
    required property PagedListController list
    required property bool groups
    required property color accent

    PageStateView {
        anchors.fill: parent
        visible: view.list !== null
        pageState: view.list ? view.list.pageState : PageState.Loading
        online: App.controller.networkStatus
        errorText: view.list ? view.list.errorText : ""
        onRetry: view.list.loadIfEmpty()
        emptyView: Column {
            spacing: 16
            topPadding: 24
            Text {
                x: 24
                width: view.width - 48
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.family: KitPalette.fontFamily
                font.pixelSize: 20
                font.bold: true
                color: KitPalette.onSurface
                text: qsTr("You don't sent a ") + "(" + (view.groups ? qsTr("Group gift") : qsTr("Person gift")) + ") " + qsTr("yet..")
            }
            Text {
                x: 24
                width: view.width - 48
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.family: KitPalette.fontFamily
                font.bold: true
                color: KitPalette.onSurface
                text: qsTr("Make yor relative & family feeling special in special day")
            }
            Button {
                objectName: view.groups ? "groupStartNow" : "personStartNow"
                anchors.horizontalCenter: parent.horizontalCenter
                flat: true
                font.bold: true
                Material.foreground: view.accent
                text: qsTr("Start now")
                onClicked: view.controller.startNow(view.groups ? 2 : 1)
            }
        }
        content: ListView {
            id: sections
            objectName: view.groups ? "groupGiftList" : "personGiftList"
            clip: true
            // Room below the last card: the add button floats over the list.
            bottomMargin: 80
            spacing: 8
            model: view.list
            onAtYEndChanged: if (atYEnd && count > 0) view.list.loadMore()
            delegate: Column {
                id: section
                required property var item
                required property int index
                readonly property var header: view.controller.giftSection(section.item)
                width: sections.width
                spacing: 0
                ItemDelegate {
                    width: parent.width
                    enabled: view.groups
                    onClicked: view.controller.showGiftReceipt(section.item)
                    contentItem: RowLayout {
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            Text {
                                visible: view.groups
                                Layout.fillWidth: true
                                text: section.header.title
                                font.family: KitPalette.fontFamily
                                font.bold: true
                                horizontalAlignment: Text.AlignLeft
                                color: view.accent
                            }
                            Text {
                                Layout.fillWidth: true
                                text: Formatting.formatLongDate(section.header.date, App.strings && App.strings.languageCode === "ar" ? "ar" : "en")
                                font.family: KitPalette.fontFamily
                                horizontalAlignment: Text.AlignLeft
                                color: view.groups ? KitPalette.onSurface : KitPalette.primary
                            }
                        }
                        Pill {
                            fill: view.accent
                            Text {
                                text: String(section.header.count)
                                font.family: KitPalette.fontFamily
                                font.pixelSize: 12
                                color: "white"
                            }
                        }
                    }
                }
                Repeater {
                    model: view.controller.sectionEntries(section.item)
                    delegate: SentGiftCard {
                        required property var modelData
                        required property int index
                        objectName: "sentGift_" + section.index + "_" + index
                        width: sections.width
                        card: view.controller.sentCard(modelData, view.controller.revision)
                        onReceipt: view.controller.showEntryReceipt(modelData)
                        onUse: view.controller.useOrShare(modelData)
                        onClaimBack: view.controller.confirmClaimBack(modelData)
                    }
                }
            }
            ListParts {
                view: sections
                footerContent: LoadMoreFooter {
                    width: sections.width
                    loadStatus: view.list ? view.list.loadStatus : ListLoadStatus.Idle
                }
            }
        }
    }
}
