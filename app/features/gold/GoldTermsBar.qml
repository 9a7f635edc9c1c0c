pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui
import Zivra.Gold

// The showcase's bottom bar in the terms stage: the terms' title, the box
// "I have read Terms and conditions" and "Continue" (gold while ticked).
ResponsiveFormCard {
    id: bar

    required property GoldShowcaseController controller

    objectName: "goldTermsBar"

    GridLayout {
        width: parent.width
        columns: LayoutRules.isNarrowWidth(bar.width) ? 1 : 3
        columnSpacing: 12
        rowSpacing: 4
        Text {
            text: qsTr("Terms and conditions")
            font.family: KitPalette.fontFamily
            font.pixelSize: 15
            font.bold: true
            color: "#DAA520"
        }
        CheckBox {
            id: accept
            objectName: "goldTermsAccept"
            Layout.fillWidth: true
            text: qsTr("I have read Terms and conditions")
            font.family: KitPalette.fontFamily
            checked: bar.controller.termsAccepted
            Material.accent: "#DAA520"
            onToggled: bar.controller.termsAccepted = accept.checked
        }
        KitButton {
            id: proceed
            objectName: "goldTermsContinue"
            Layout.fillWidth: LayoutRules.isNarrowWidth(bar.width)
            Layout.preferredWidth: 180
            text: qsTr("Continue")
            font.family: KitPalette.fontFamily
            font.bold: true
            opacity: bar.controller.termsAccepted ? 1 : 0.5
            background: Rectangle {
                radius: 12
                color: KitPalette.surfaceContainerHigh
                Rectangle {
                    anchors.fill: parent
                    radius: 12
                    visible: bar.controller.termsAccepted
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: "#FFD700" }
                        GradientStop { position: 1; color: "#B8860B" }
                    }
                }
            }
            onClicked: bar.controller.continueOpening()
        }
    }
}
