pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zivra.Remittances
import Zivra.Ui

// The receiver's name fields in two columns, where the quote's list
// places them; letters and blanks only.
GridLayout {
    id: grid

    property OrvoSendController controller
    // {names: [{index, label, value}]}
    property var entry: ({})

    columns: 2
    columnSpacing: 8
    rowSpacing: 4

    Repeater {
        model: grid.entry.names ?? []
        delegate: Column {
            id: name
            required property var modelData
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: 2
            KitTextField {
                id: nameField
                objectName: "orvoName_" + name.modelData.index
                width: parent.width
                placeholderText: name.modelData.label
                text: name.modelData.value
                validator: RegularExpressionValidator { regularExpression: /[a-zA-Zء-ي ]*/ }
                onTextEdited: grid.controller.setReceiverValue(name.modelData.index, nameField.text)
            }
            RemittanceFieldError {
                objectName: "orvoNameError_" + name.modelData.index
                text: grid.controller ? (grid.controller.receiverErrors[name.modelData.index] ?? "") : ""
            }
        }
    }
}
