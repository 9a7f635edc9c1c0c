pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Payees

// "/app/groups/add": one payee for a group; a new group is created with it.
Page {
    id: page

    property RouteRecord route
    required property PayeeGroupsController controller
    property bool standalone

    readonly property var errors: page.controller ? page.controller.fieldErrors : ({})
    readonly property int kind: page.controller ? page.controller.payeeType : 0

    function leave() { if (page.controller.onWillPop()) App.router.back() }

    objectName: "payeeGroupFormPage"
    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        Row {
            // Anchored on both sides: the row mirrors to the start side in right-to-left.
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            ToolButton {
                id: backButton
                objectName: "formBackButton"
                contentItem: KitIcon {
                    glyph: "\ue5c4"
                    color: KitPalette.onSurface
                    // The glyph's box is the button's content width: flip about its middle.
                    transform: Scale { origin.x: backButton.availableWidth / 2; xScale: page.LayoutMirroring.enabled ? -1 : 1 }
                }
                onClicked: page.leave()
            }
            Label { anchors.verticalCenter: parent.verticalCenter; font.pixelSize: 20; text: qsTr("Payee details") }
        }
    }

    footer: Pane {
        Material.background: KitPalette.background
        AppButton {
            objectName: "savePayeeButton"
            width: Math.min(parent.width, 560)
            anchors.horizontalCenter: parent.horizontalCenter
            backgroundColor: KitPalette.primary
            textColor: KitPalette.onPrimary
            enabled: page.controller && !page.controller.saving
            text: qsTr("Save")
            onClicked: page.controller.save()
        }
    }

    PageStateView {
        anchors.fill: parent
        // The form shows once the groups are known, loaded or empty.
        pageState: !page.controller || page.controller.status === PageState.Loading ? PageState.Loading
                   : page.controller.status === PageState.Error ? PageState.Error : PageState.Success
        online: App.controller.networkStatus
        errorText: page.controller ? qsTr(page.controller.errorText || "Unknown error") : ""
        onRetry: page.controller.loadIfEmpty()
        content: Flickable {
            id: flick
            clip: true
            contentHeight: form.implicitHeight + 32
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: form
                width: Math.min(flick.width - 32, 560)
                x: (flick.width - width) / 2
                y: 16
                spacing: 12

                // A new group: its name, typed or taken from the suggestions.
                Column {
                    width: form.width
                    spacing: 8
                    visible: page.controller && page.controller.newGroup
                    Label {
                        width: parent.width
                        wrapMode: Text.WordWrap
                        text: qsTr("You can enter the group name or choose one of the default groups")
                    }
                    Label { width: parent.width; text: qsTr("Group name"); color: KitPalette.primary; font.pixelSize: 12 }
                    KitTextField {
                        objectName: "groupNameField"
                        width: parent.width
                        placeholderText: qsTr("Enter group name here")
                        text: page.controller ? page.controller.groupName : ""
                        onTextEdited: page.controller.groupName = text
                    }
                    Label {
                        visible: text !== ""
                        width: parent.width
                        color: KitPalette.error
                        text: page.errors.groupName ? qsTr(page.errors.groupName) : ""
                    }
                    Label { width: parent.width; text: qsTr("Default groups"); font.bold: true }
                    Flickable {
                        width: parent.width
                        height: Math.min(200, chips.implicitHeight)
                        contentHeight: chips.implicitHeight
                        clip: true
                        ChoiceChipGroup {
                            id: chips
                            objectName: "defaultGroupChips"
                            width: parent.width
                            // The suggestions travel by their Arabic names; the table labels them.
                            items: (page.controller ? page.controller.defaultGroups : []).map(
                                       (g) => ({ value: g.name, label: qsTr(g.name), selected: g.selected }))
                            onChosen: (item, index) => page.controller.selectDefaultGroupName(index)
                        }
                    }
                    Label {
                        width: parent.width
                        wrapMode: Text.WordWrap
                        opacity: 0.7
                        text: qsTr("one payee must be added to group")
                    }
                }

                // The kind of payee, unless the caller fixed it.
                Row {
                    objectName: "payeeTypeSelector"
                    visible: page.controller && !page.controller.payeeTypeFixed
                    width: form.width
                    Repeater {
                        model: ["INTERNAL", "PEERTOPEER", "INDIADOMESTIC"]
                        delegate: AppButton {
                            id: kindButton
                            required property string modelData
                            required property int index
                            objectName: "payeeType_" + kindButton.index
                            width: form.width / 3
                            backgroundColor: page.kind === kindButton.index ? KitPalette.primary : "transparent"
                            textColor: page.kind === kindButton.index ? KitPalette.onPrimary : KitPalette.primary
                            text: qsTr(kindButton.modelData)
                            onClicked: if (page.kind !== kindButton.index) page.controller.selectPayeeType(kindButton.index)
                        }
                    }
                }

                PayeeNumberField {
                    width: form.width
                    controller: page.controller
                }

                // The accounts the internal lookup found.
                Rectangle {
                    objectName: "lookupBox"
                    visible: page.kind === 0 && page.controller && page.controller.lookupAccounts.count > 0
                    width: form.width
                    height: visible ? lookup.implicitHeight + 16 : 0
                    radius: 8
                    color: "transparent"
                    border.width: page.controller && page.controller.chosenAccountIndex >= 0 ? 2 : 1
                    border.color: page.controller && page.controller.chosenAccountIndex >= 0 ? KitPalette.primary : Qt.rgba(0, 0, 0, 0.2)
                    Column {
                        id: lookup
                        x: 8
                        y: 8
                        width: parent.width - 16
                        spacing: 4
                        Row {
                            visible: page.controller && page.controller.beneficiaryName !== ""
                            width: parent.width
                            spacing: 8
                            Label { text: qsTr("Beneficiary"); font.bold: true }
                            Label {
                                objectName: "beneficiaryName"
                                text: page.controller ? page.controller.beneficiaryName : ""
                                LayoutMirroring.enabled: true
                            }
                        }
                        Label { width: parent.width; text: qsTr("Account"); color: KitPalette.primary; font.pixelSize: 12 }
                        ListView {
                            width: parent.width
                            height: Math.min(230, contentHeight)
                            clip: true
                            model: page.controller.lookupAccounts
                            delegate: RadioDelegate {
                                id: accountRow
                                required property int index
                                required property string label
                                required property string number
                                objectName: "lookupAccount_" + accountRow.index
                                width: ListView.view.width
                                checked: page.controller.chosenAccountIndex === accountRow.index
                                text: accountRow.label + "\n" + accountRow.number
                                onClicked: page.controller.chooseLookupAccount(accountRow.index)
                            }
                        }
                    }
                }

                // The payee's names, and the bank of a domestic payee.
                Column {
                    width: form.width
                    spacing: 8
                    visible: page.controller && page.controller.showNameFields
                    Label { width: parent.width; text: qsTr("Nick name"); color: KitPalette.primary; font.pixelSize: 12 }
                    KitTextField {
                        objectName: "nickNameField"
                        width: parent.width
                        placeholderText: qsTr("Enter Payee Name")
                        text: page.controller ? page.controller.nickName : ""
                        onTextEdited: page.controller.nickName = text
                    }
                    Label {
                        visible: text !== ""
                        width: parent.width
                        color: KitPalette.error
                        text: page.errors.nickName ? qsTr(page.errors.nickName) : ""
                    }
                    Label {
                        visible: page.kind !== 1
                        width: parent.width
                        text: qsTr("Account name")
                        color: KitPalette.primary
                        font.pixelSize: 12
                    }
                    KitTextField {
                        objectName: "accountNameField"
                        visible: page.kind !== 1
                        width: parent.width
                        placeholderText: qsTr("Example: Owner account name")
                        text: page.controller ? page.controller.accountName : ""
                        onTextEdited: page.controller.accountName = text
                    }
                    Label {
                        visible: text !== ""
                        width: parent.width
                        color: KitPalette.error
                        text: page.errors.accountName && page.kind !== 1 ? qsTr(page.errors.accountName) : ""
                    }
                    Row {
                        visible: page.kind === 2 && page.controller && page.controller.accountKinds.length > 1
                        width: parent.width
                        Repeater {
                            model: page.controller ? page.controller.accountKinds : []
                            delegate: AppButton {
                                id: accountKind
                                required property string modelData
                                required property int index
                                readonly property bool chosen: page.controller.selectedAccountKind === accountKind.modelData
                                objectName: "accountKind_" + accountKind.index
                                width: form.width / 2
                                backgroundColor: accountKind.chosen ? KitPalette.primary : "transparent"
                                textColor: accountKind.chosen ? KitPalette.onPrimary : KitPalette.primary
                                text: qsTr(accountKind.modelData)
                                onClicked: page.controller.selectAccountKind(accountKind.modelData)
                            }
                        }
                    }
                    AppDropdown {
                        objectName: "bankDropdown"
                        visible: page.kind === 2
                        width: parent.width
                        label: qsTr("Receiver Bank or Beneficiary Bank")
                        items: page.controller ? page.controller.bankItems : []
                        value: page.controller ? page.controller.selectedBank : ""
                        onPicked: (value) => page.controller.selectBank(value)
                    }
                }
            }
        }
    }
}
