pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui
import Zivra.Cards

// The first step of an order for another person: his phone (typed or
// picked from the contacts) and his four names; nothing for an order of
// one's own.
Column {
    id: fields

    required property CardlessWithdrawalController controller

    spacing: 6
    width: 360

    // As wide as the column, so that the text sits on the reading side.
    component FieldError: Text {
        visible: text !== ""
        width: parent ? parent.width : 0
        wrapMode: Text.Wrap
        color: KitPalette.error
        font.pixelSize: 12
    }

    Column {
        visible: fields.controller.forOther
        width: parent.width
        spacing: 6
        Label { objectName: "cardlessPhoneLabel"; width: parent.width; text: qsTr("Beneficiary phone number"); font.pixelSize: 12 }
        RowLayout {
            width: parent.width
            KitTextField {
                id: phoneField
                objectName: "cardlessPhoneField"
                Layout.fillWidth: true
                placeholderText: qsTr("Enter phone number")
                inputMethodHints: Qt.ImhDigitsOnly
                maximumLength: 9
                text: fields.controller.phone
                onTextEdited: fields.controller.phone = phoneField.text
            }
            ToolButton {
                objectName: "cardlessContactsButton"
                contentItem: KitIcon { glyph: "\ue0ba"; color: KitPalette.primary }
                onClicked: fields.controller.pickContactPhone()
            }
        }
        FieldError { objectName: "cardlessPhoneError"; text: qsTr(fields.controller.receiverErrors[0] ?? "") }
        GridLayout {
            width: parent.width
            columns: 2
            columnSpacing: 8
            rowSpacing: 4
            Repeater {
                model: ["Receiver_First_Name", "Receiver_Second_Name", "Receiver_Third_Name", "Receiver_Surname"]
                delegate: Column {
                    id: part
                    required property string modelData
                    required property int index
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 2
                    KitTextField {
                        id: partField
                        objectName: "cardlessReceiver_" + part.index
                        width: parent.width
                        placeholderText: qsTr(part.modelData)
                        text: fields.controller.receiverName[part.index] ?? ""
                        onTextEdited: fields.controller.setReceiverPart(part.index, partField.text)
                    }
                    FieldError { text: qsTr(fields.controller.receiverErrors[1 + part.index] ?? "") }
                }
            }
        }
        AppButton {
            objectName: "cardlessReceiverContinue"
            text: qsTr("Continue")
            onClicked: fields.controller.continueOrder()
        }
    }
}
