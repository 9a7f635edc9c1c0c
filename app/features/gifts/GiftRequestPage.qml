pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Gifts

// "/app/gift/request": who is asked, the group a new person is saved into,
// the proposed amount and the occasion.
Page {
    id: page

    property RouteRecord route
    required property GiftRequestController controller
    property bool standalone
    readonly property color accent: page.controller.goldMode ? GiftColours.gold : KitPalette.primary

    objectName: "giftRequestPage"
    background: Rectangle { color: KitPalette.background }
    Material.accent: page.accent

    Connections {
        target: page.controller
        function onCloseRequested() { App.router.back() }
    }

    header: KitToolBar {
        // Dark gold with white ink for a gold account's gifts.
        background: Rectangle { color: page.controller.goldMode ? GiftColours.gold : KitPalette.surface }
        ControllerPageHeader {
            anchors.fill: parent
            ink: page.controller.goldMode ? "white" : KitPalette.onSurface
            title: qsTr("Request Gift")
            onBack: if (!App.popups.popupOpen) App.router.back()
        }
    }

    PageStateView {
        anchors.fill: parent
        pageState: page.controller.pageState
        online: App.controller.networkStatus
        errorText: page.controller.errorText
        emptyText: "you have no accounts that support this service"
        onRetry: page.controller.load()
        content: form
    }

    Component {
        id: form
        StepFlowView {
            activeColor: page.accent
            flow: StepFlow { count: 3; currentStep: page.controller.currentStep }
            titles: [qsTr("Request from"), page.controller.payeeKind === 0 ? qsTr("Add to group") : qsTr("Favorite"), qsTr("Gift amount")]
            subtitles: page.controller.summaries
            contents: [personStep, groupStep, amountStep]
            controls: buttons
        }
    }

    Component {
        id: personStep
        Column {
            spacing: 8
            RowLayout {
                width: parent.width
                spacing: 8
                Repeater {
                    model: [qsTr("GiftPayeeType.newPayee"), qsTr("GiftPayeeType.existingPayee")]
                    delegate: AppButton {
                        id: segment
                        required property string modelData
                        required property int index
                        objectName: "requestPayeeKind_" + segment.index
                        Layout.fillWidth: true
                        backgroundColor: page.controller.payeeKind === segment.index ? page.accent : KitPalette.surface
                        textColor: page.controller.payeeKind === segment.index ? "white" : page.accent
                        text: segment.modelData
                        onClicked: page.controller.selectPayeeKind(segment.index)
                    }
                }
            }
            GiftField {
                objectName: "requestNickName"
                visible: page.controller.payeeKind === 0
                width: parent.width
                hint: qsTr("Enter the name of the person you want to ask for a gift")
                value: page.controller.nickName
                error: page.controller.nickNameError
                onEdited: text => page.controller.nickName = text
            }
            GiftField {
                objectName: "requestPhone"
                visible: page.controller.payeeKind === 0
                width: parent.width
                hint: qsTr("Enter his phone number")
                digits: 9
                value: page.controller.phone
                error: page.controller.phoneError
                onEdited: text => page.controller.phone = text
                onContacts: page.controller.pickContact()
            }
        }
    }

    Component {
        id: groupStep
        Column {
            spacing: 8
            RowLayout {
                visible: page.controller.payeeKind === 0
                width: parent.width
                Text { Layout.fillWidth: true; text: qsTr("Groups"); font.bold: true; horizontalAlignment: Text.AlignLeft; font.family: KitPalette.fontFamily; color: KitPalette.onSurface }
                KitButton {
                    objectName: "requestAddGroup"
                    visible: !page.controller.payeeHasGroup
                    flat: true
                    text: qsTr("Add group")
                    onClicked: page.controller.addGroup()
                }
            }
            ListView {
                id: requestGroups
                objectName: "requestGroupRows"
                visible: page.controller.payeeKind === 0
                width: parent.width
                // Whole rows only; the rest scroll, and the list rests on a row.
                implicitHeight: count > 0 ? LayoutRules.wholeRowsHeight(contentHeight, contentHeight / count, 230) : 0
                height: implicitHeight
                clip: true
                interactive: contentHeight > height
                snapMode: ListView.SnapToItem
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: requestGroups.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }
                model: page.controller.groups
                delegate: RadioDelegate {
                    required property var modelData
                    required property int index
                    objectName: "requestGroup_" + index
                    width: ListView.view.width
                    enabled: !page.controller.payeeHasGroup
                    checked: index === page.controller.groupIndex
                    text: modelData.name + "  (" + modelData.count + ")"
                    onClicked: page.controller.chooseGroup(index)
                }
            }
            SearchField {
                visible: page.controller.payeeKind === 1
                width: parent.width
                text: page.controller.searchText
                onEdited: text => page.controller.searchText = text
            }
            ListView {
                visible: page.controller.payeeKind === 1
                width: parent.width
                implicitHeight: Math.min(contentHeight, 280)
                height: implicitHeight
                clip: true
                model: page.controller.favourites
                delegate: RadioDelegate {
                    required property var modelData
                    required property int index
                    objectName: "requestFavourite_" + index
                    width: ListView.view.width
                    checked: modelData.chosen
                    text: modelData.title + "\n" + modelData.subtitle
                    onClicked: page.controller.choosePayee(index)
                }
            }
        }
    }

    Component {
        id: amountStep
        Column {
            spacing: 8
            RowLayout {
                width: parent.width
                GiftField {
                    objectName: "requestAmount"
                    Layout.fillWidth: true
                    hint: qsTr("Enter amount (optional)")
                    digits: 16
                    amountCurrency: page.controller.amountCurrency
                    value: page.controller.amountText
                    error: page.controller.amountError
                    onEdited: text => page.controller.amountText = text
                }
                AppDropdown {
                    objectName: "requestCurrency"
                    Layout.preferredWidth: 110
                    items: page.controller.currencyItems
                    value: page.controller.currencyIndex
                    onPicked: value => page.controller.chooseCurrency(value)
                }
            }
            AppDropdown {
                objectName: "requestOccasion"
                width: parent.width
                label: qsTr("Congrats")
                items: page.controller.occasionItems
                value: page.controller.occasion
                onPicked: value => page.controller.occasion = value
            }
            GiftField {
                objectName: "requestOccasionName"
                visible: page.controller.occasion === 5
                width: parent.width
                hint: qsTr("Enter the name of the occasion")
                lines: 3
                value: page.controller.occasionName
                error: page.controller.occasionNameError
                onEdited: text => page.controller.occasionName = text
            }
        }
    }

    Component {
        id: buttons
        RowLayout {
            spacing: 12
            KitButton {
                objectName: "requestPrevious"
                visible: page.controller.currentStep > 0
                flat: true
                text: qsTr("Previous")
                onClicked: page.controller.onPrevious()
            }
            AppButton {
                objectName: "requestContinue"
                backgroundColor: page.accent
                text: qsTr("Continue")
                onClicked: page.controller.onContinue()
            }
        }
    }
}
