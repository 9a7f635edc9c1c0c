import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui

// "Continue" at the end of the row and, past the first step, "Previous".
RowLayout {
    id: buttons

    property int step
    property string namePrefix: "sharing"
    signal continued()
    signal previous()

    spacing: 12
    KitButton {
        objectName: buttons.namePrefix + "Previous"
        visible: buttons.step > 0
        text: qsTr("Previous")
        flat: true
        onClicked: buttons.previous()
    }
    AppButton {
        objectName: buttons.namePrefix + "Continue"
        text: qsTr("Continue")
        onClicked: buttons.continued()
    }
}
