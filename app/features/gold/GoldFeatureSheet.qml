pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zivra.Ui
import Zivra.Gold

// The feature sheet of the showcase: the configuration's title and its
// features side by side; the sheet's button asks for an account.
Column {
    id: sheet

    required property GoldShowcaseController controller

    objectName: "goldFeatureSheet"
    width: parent ? parent.width : 360
    spacing: 16
    topPadding: 8
    bottomPadding: 16

    Text {
        objectName: "goldFeaturesTitle"
        width: sheet.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: sheet.controller.featuresTitle
        font.family: KitPalette.fontFamily
        font.pixelSize: 18
        font.bold: true
        color: "#B8860B"
    }
    RowLayout {
        width: sheet.width
        spacing: 8
        Repeater {
            model: sheet.controller.features
            delegate: Rectangle {
                id: feature
                required property string name
                required property string icon
                required property int index
                objectName: "goldFeature_" + feature.index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.leftMargin: 4
                Layout.rightMargin: 4
                implicitHeight: inner.implicitHeight + 32
                radius: 12
                color: KitPalette.surfaceContainerHigh
                Column {
                    id: inner
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 8
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: feature.icon !== "" ? feature.icon : "\ue8e8"
                        font.family: "Material Icons"
                        font.pixelSize: 50
                        color: "#DAA520"
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                        text: feature.name
                        font.family: KitPalette.fontFamily
                        font.pixelSize: 14
                        font.bold: true
                        color: KitPalette.onSurface
                    }
                }
            }
        }
    }
}
