pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Shell

// "/app/profile/devices": the customer's registered devices; every one but
// the device in use can be removed.
Page {
    id: page

    property RouteRecord route
    required property DevicesController controller

    background: Rectangle { color: KitPalette.background }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        PageHeader {
            anchors.fill: parent
            route: page.route
            title: qsTr("Device Details")
            onBack: App.router.back()
        }
    }

    PageStateView {
        anchors.fill: parent
        pageState: page.controller ? page.controller.status : PageState.Loading
        online: App.controller.networkStatus
        onRetry: page.controller.reloadDevicesIfEmpty()
        content: ListView {
            objectName: "devicesList"
            clip: true
            model: page.controller.rows
            delegate: Item {
                id: device
                required property int index
                required property string date
                required property string deviceModel
                required property string manufacturer
                required property string os
                required property string osVersion
                required property bool deletable
                objectName: "deviceRow_" + index
                width: ListView.view.width
                implicitHeight: rowLayout.implicitHeight + 24
                RowLayout {
                    id: rowLayout
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.leftMargin: 16
                    anchors.rightMargin: 8
                    spacing: 16
                    KitIcon { glyph: "\ue32c"; color: KitPalette.primary; Layout.alignment: Qt.AlignTop }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            objectName: "deviceTitle"
                            Layout.fillWidth: true
                            text: device.date + "\n" + device.deviceModel
                            textFormat: Text.PlainText
                            font.pixelSize: 15
                            horizontalAlignment: Text.AlignLeft
                        }
                        Repeater {
                            model: [["Manufacturer", device.manufacturer], ["OS", device.os],
                                    ["OS Version", device.osVersion]]
                            delegate: Row {
                                id: line
                                required property var modelData
                                spacing: 12
                                Label { id: name; text: qsTr(line.modelData[0]); opacity: 0.7; font.pixelSize: 13 }
                                // On the name's baseline: Arabic names are taller than the values.
                                Label {
                                    anchors.baseline: name.baseline
                                    text: line.modelData[1]
                                    textFormat: Text.PlainText
                                    font.pixelSize: 13
                                }
                            }
                        }
                    }
                    ToolButton {
                        objectName: "deleteDevice_" + device.index
                        visible: device.deletable
                        contentItem: KitIcon { glyph: "\ue872"; color: KitPalette.error }
                        onClicked: page.controller.deleteDevice(device.index)
                    }
                }
                SeparatorLine { anchors.bottom: parent.bottom; width: parent.width }
            }
        }
    }
}
