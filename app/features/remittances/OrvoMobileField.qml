pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Remittances
import Zivra.Ui

// The receiver's phone, digits only, with the contacts button.
Column {
    id: mobile

    property OrvoSendController controller
    // {label}
    property var entry: ({})

    spacing: 2

    RowLayout {
        width: mobile.width
        spacing: 4
        KitTextField {
            id: mobileField
            objectName: "orvoMobileField"
            Layout.fillWidth: true
            placeholderText: mobile.entry.label ?? ""
            inputMethodHints: Qt.ImhDigitsOnly
            text: mobile.controller ? mobile.controller.mobile : ""
            onTextEdited: mobile.controller.mobile = mobileField.text
        }
        ToolButton {
            objectName: "orvoContactsButton"
            font.family: "MaterialIcons"
            font.pixelSize: 22
            text: "\ue0ba"
            onClicked: mobile.controller.pickContact()
        }
    }
    RemittanceFieldError {
        objectName: "orvoMobileError"
        text: mobile.controller ? mobile.controller.mobileError : ""
    }
}
