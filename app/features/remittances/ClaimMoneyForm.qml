pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Remittances

// The Claim tab: the service the money came by, the receiving area and the
// remittance number, then the account it is paid into.
Item {
    id: form

    required property ClaimMoneyFormController controller

    PageStateView {
        anchors.fill: parent
        pageState: form.controller.pageState
        online: App.controller.networkStatus
        onRetry: form.controller.retry()
        content: StepFlowView {
            flow: StepFlow { count: 3; currentStep: form.controller.step }
            titles: [qsTr("Remittance by"), qsTr("Information"), qsTr("To Account")]
            subtitles: [form.controller.optionSubtitle, form.controller.lookupSummary, form.controller.accountSubtitle]
            contents: [optionStep, lookUpStep, accountStep]
            controls: buttons
        }
    }

    Component {
        id: optionStep
        ListView {
            id: optionList
            objectName: "claimOptions"
            width: parent ? parent.width : 0
            // Room for the section's services on the partner option's card.
            height: form.controller.sectionTiles.length > 0 ? 250 : 72
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            model: form.controller.options
            delegate: Rectangle {
                id: optionCard
                required property var modelData
                required property int index
                objectName: "claimOption_" + index
                width: optionCard.modelData.withSection ? Math.min(optionList.width, 380) : Math.max(140, optionName.implicitWidth + 32)
                height: optionList.height
                radius: 8
                color: index === form.controller.optionIndex ? KitPalette.withAlpha(KitPalette.primary, 0.15) : KitPalette.card
                border.width: index === form.controller.optionIndex ? 2 : 1
                border.color: index === form.controller.optionIndex ? KitPalette.primary : KitPalette.divider
                MouseArea {
                    anchors.fill: parent
                    onClicked: form.controller.selectOption(optionCard.index)
                }
                Text {
                    id: optionName
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: optionCard.modelData.withSection ? 12 : (parent.height - height) / 2
                    text: optionCard.modelData.name
                    font.family: KitPalette.fontFamily
                    font.pixelSize: 14
                    color: KitPalette.onSurface
                }
                ServiceGrid {
                    objectName: "claimSectionGrid"
                    visible: optionCard.modelData.withSection
                    anchors.top: optionName.bottom
                    anchors.topMargin: 8
                    width: parent.width
                    items: optionCard.modelData.withSection ? form.controller.sectionTiles : []
                    // The section's icons are glyphs of the icon font.
                    iconView: Component {
                        Text {
                            property string iconText
                            text: iconText
                            font.family: "MaterialIcons"
                            font.pixelSize: 28
                            color: KitPalette.primary
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                    onServiceOpened: index => form.controller.openSectionService(index)
                }
            }
        }
    }

    Component {
        id: lookUpStep
        Column {
            spacing: 8
            AppDropdown {
                objectName: "claimAreaDropdown"
                width: parent.width
                label: qsTr("Remittance receiving area")
                items: form.controller.areas
                value: form.controller.area
                onPicked: value => form.controller.area = value
            }
            TextField {
                id: trackingField
                objectName: "claimTrackingField"
                width: parent.width
                placeholderText: qsTr("Remittance number")
                text: form.controller.trackingCode
                onTextEdited: form.controller.trackingCode = trackingField.text
            }
            Text {
                visible: form.controller.trackingError !== ""
                text: form.controller.trackingError
                color: KitPalette.error
                font.family: KitPalette.fontFamily
                font.pixelSize: 12
            }
        }
    }

    Component {
        id: accountStep
        RemittanceAccountList {
            prefix: "claimAccount_"
            accounts: form.controller.accounts
            selectedIndex: form.controller.accountIndex
            onChosen: index => form.controller.selectAccount(index)
        }
    }

    Component {
        id: buttons
        RowLayout {
            spacing: 12
            KitButton {
                objectName: "claimPrevious"
                visible: form.controller.step > 0
                text: qsTr("Previous")
                flat: true
                onClicked: form.controller.previous()
            }
            AppButton {
                objectName: "claimContinue"
                text: qsTr("Continue")
                onClicked: form.controller.continueClaim()
            }
        }
    }
}
