pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui
import Zivra.Cards

// The "Add card" dialog's form: the kind, the name on the card, its number.
Column {
    id: view

    required property AddCardForm form

    spacing: 8
    width: 300

    Label {
        anchors.horizontalCenter: parent.horizontalCenter
        font.bold: true
        font.pixelSize: 18
        text: qsTr("Add card")
    }
    Flow {
        width: parent.width
        spacing: 8
        Repeater {
            model: view.form.kinds
            delegate: AppButton {
                id: kind
                required property string modelData
                required property int index
                readonly property bool chosen: view.form.kindIndex === kind.index
                objectName: "addCardKind_" + kind.index
                backgroundColor: kind.chosen ? KitPalette.primary : "transparent"
                textColor: kind.chosen ? KitPalette.onPrimary : KitPalette.primary
                text: qsTr(kind.modelData)
                onClicked: view.form.kindIndex = kind.index
            }
        }
    }
    KitTextField {
        objectName: "addCardName"
        width: parent.width
        placeholderText: qsTr("Enter name here")
        text: view.form.name
        onTextEdited: view.form.name = text
    }
    Text {
        visible: text !== ""
        color: KitPalette.error
        font.pixelSize: 12
        text: view.form.nameError
    }
    KitTextField {
        objectName: "addCardNumber"
        width: parent.width
        placeholderText: qsTr("Enter card number here")
        inputMethodHints: Qt.ImhDigitsOnly
        maximumLength: view.form.numberLength > 0 ? view.form.numberLength : 32767
        text: view.form.number
        onTextEdited: view.form.number = text
    }
    Text {
        objectName: "addCardNumberError"
        visible: text !== ""
        width: parent.width
        wrapMode: Text.Wrap
        color: KitPalette.error
        font.pixelSize: 12
        text: view.form.numberError
    }
}
