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
            KitButton {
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
            // One row per section and per gift sent: only the rows in sight
            // are built, however many a section holds.
            model: SectionRowsModel {
                source: view.list
                entriesProvider: view.controller
                entriesMethod: "sectionEntries"
            }
            onAtYEndChanged: if (atYEnd && count > 0) view.list.loadMore()
            delegate: Column {
                id: row
                required property bool header
                required property var section
                required property var entry
                required property int sectionIndex
                required property int entryIndex
                readonly property var heading: view.controller.giftSection(row.section)
                width: sections.width
                // A section stands 8 below the one before.
                topPadding: row.header && row.sectionIndex > 0 ? 8 : 0
                ItemDelegate {
                    visible: row.header
                    width: parent.width
                    enabled: view.groups
                    onClicked: view.controller.showGiftReceipt(row.section)
                    contentItem: RowLayout {
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            Text {
                                visible: view.groups
                                Layout.fillWidth: true
                                text: row.heading.title
                                font.family: KitPalette.fontFamily
                                font.bold: true
                                horizontalAlignment: Text.AlignLeft
                                color: view.accent
                            }
                            Text {
                                Layout.fillWidth: true
                                text: Formatting.formatLongDate(row.heading.date, App.strings && App.strings.languageCode === "ar" ? "ar" : "en")
                                font.family: KitPalette.fontFamily
                                horizontalAlignment: Text.AlignLeft
                                color: view.groups ? KitPalette.onSurface : KitPalette.primary
                            }
                        }
                        Pill {
                            fill: view.accent
                            Text {
                                text: String(row.heading.count)
                                font.family: KitPalette.fontFamily
                                font.pixelSize: 12
                                color: "white"
                            }
                        }
                    }
                }
                SentGiftCard {
                    visible: !row.header
                    objectName: row.header ? "" : "sentGift_" + row.sectionIndex + "_" + row.entryIndex
                    width: sections.width
                    card: row.header ? ({}) : view.controller.sentCard(row.entry, view.controller.revision)
                    onReceipt: view.controller.showEntryReceipt(row.entry)
                    onUse: view.controller.useOrShare(row.entry)
                    onClaimBack: view.controller.confirmClaimBack(row.entry)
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
