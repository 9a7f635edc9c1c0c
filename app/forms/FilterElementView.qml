pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui
import Zivra.Forms

// A one-row segmented bar of the options (none with fewer than two), then
// the chosen option's nested form.
Column {
    id: view

    required property FilterElement element

    Rectangle {
        visible: view.element.options.length >= 2
        width: parent.width
        height: Math.max(40, segments.implicitHeight + 8)
        radius: 10
        color: "transparent"
        border.width: 1
        border.color: KitPalette.divider
        Row {
            id: segments
            anchors.centerIn: parent
            spacing: 13
            Repeater {
                model: view.element.options
                delegate: Rectangle {
                    id: segment
                    required property var modelData
                    objectName: "formFilter_" + view.element.itemId + "_" + segment.modelData.index
                    width: FormLayout.filterSegmentWidth(view.width - 2, view.element.options.length)
                    height: Math.max(32, name.implicitHeight + 8)
                    radius: 8
                    color: segment.modelData.index === view.element.chosenIndex ? KitPalette.primary : "transparent"
                    Label {
                        id: name
                        anchors.fill: parent
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        wrapMode: Text.Wrap
                        font.pixelSize: 12
                        color: segment.modelData.index === view.element.chosenIndex ? KitPalette.onPrimary : KitPalette.onSurface
                        text: segment.modelData.name
                    }
                    TapHandler { onTapped: view.element.choose(segment.modelData.index) }
                }
            }
        }
    }
    NestedFormView {
        width: parent.width
        builder: view.element.childBuilder
        shown: view.element.showsNested
    }
}
