pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui
import Zivra.Cards

// One cardless order: amount and expiry time, then its reference and the
// one-time code (hidden until tapped), the receiver and his phone, and
// "Duplicate".
Rectangle {
    id: card

    required property CardlessPageController pageController
    required property var record
    // Names this card's parts apart from the other cards' ("_day_entry").
    property string place
    property bool revealed: false
    readonly property var shown: card.pageController.historyCard(card.record, card.revealed)

    // The list redraws its rows in place: a card given another order hides
    // the code it showed for the last one.
    onRecordChanged: card.revealed = false

    implicitHeight: body.implicitHeight + 16
    radius: 8
    color: KitPalette.card
    border.width: 0.5
    border.color: KitPalette.divider

    component Heading: Text {
        font.family: KitPalette.fontFamily
        font.pixelSize: 11
        color: KitPalette.onSurfaceVariant
    }
    component Value: Text {
        Layout.fillWidth: true
        elide: Text.ElideRight
        font.family: KitPalette.fontFamily
        font.pixelSize: 13
        font.bold: true
        color: KitPalette.onSurface
    }

    ColumnLayout {
        id: body
        x: 8
        y: 8
        width: parent.width - 16
        spacing: 6
        Flow {
            Layout.fillWidth: true
            spacing: 16
            Text {
                objectName: "cardlessEntryAmount" + card.place
                text: card.shown.amount ?? ""
                font.family: KitPalette.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: KitPalette.onSurface
            }
            Text {
                visible: text !== ""
                text: card.shown.expiry ?? ""
                font.family: KitPalette.fontFamily
                font.pixelSize: 12
                color: KitPalette.error
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: KitPalette.divider }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                spacing: 2
                Heading { text: qsTr("Reference Code") }
                Value { objectName: "cardlessEntryReference" + card.place; text: card.shown.reference ?? "" }
                RowLayout {
                    visible: card.shown.hasCode ?? false
                    spacing: 4
                    KitIcon {
                        glyph: card.revealed ? "\ue8f4" : "\ue8f5"
                        size: 16
                        color: KitPalette.primary
                    }
                    Value {
                        objectName: "cardlessEntryCode" + card.place
                        text: card.shown.code ?? ""
                        TapHandler { onTapped: card.revealed = !card.revealed }
                    }
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                spacing: 2
                Heading { text: qsTr("Receiver name") }
                Value { objectName: "cardlessEntryReceiver" + card.place; text: card.shown.receiver ?? ""; font.bold: false }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                spacing: 2
                Heading { text: qsTr("Receiver phone") }
                Value { objectName: "cardlessEntryPhone" + card.place; text: card.shown.phone ?? ""; font.bold: false }
                KitButton {
                    objectName: "cardlessDuplicate" + card.place
                    flat: true
                    text: qsTr("Duplicate")
                    onClicked: card.pageController.duplicateCardlessOrder(card.record)
                }
            }
        }
    }
}
