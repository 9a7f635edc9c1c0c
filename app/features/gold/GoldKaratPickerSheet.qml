pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui
import Zivra.Gold

// "Gold type list": a wheel of the karats, the first turned to; the
// sheet's "Choose" takes the one in the middle.
Column {
    id: sheet

    required property GoldShowcaseController controller

    objectName: "goldKaratPicker"
    width: parent ? parent.width : 360
    spacing: 8

    Text {
        width: sheet.width
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("Gold type list")
        font.family: KitPalette.fontFamily
        font.pixelSize: 18
        font.bold: true
        color: "#B8860B"
    }
    Tumbler {
        id: wheel
        objectName: "goldKaratWheel"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(sheet.width - 32, 320)
        height: 150
        visibleItemCount: 3
        wrap: false
        model: sheet.controller.karatNames
        currentIndex: sheet.controller.pickedKarat
        onCurrentIndexChanged: sheet.controller.pickedKarat = wheel.currentIndex
        delegate: Label {
            id: karat
            required property string modelData
            required property int index
            objectName: "goldKarat_" + karat.index
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.family: KitPalette.fontFamily
            font.pixelSize: 18
            font.bold: karat.index === wheel.currentIndex
            color: karat.index === wheel.currentIndex ? "#B8860B" : KitPalette.onSurfaceVariant
            opacity: 1.0 - Math.abs(Tumbler.displacement) / (wheel.visibleItemCount / 2)
            text: karat.modelData
            TapHandler { onTapped: wheel.currentIndex = karat.index }
        }
    }
}
