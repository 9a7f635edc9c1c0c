pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Loans

// "/app/location": the bank's service points on the map and in a list,
// filtered by service, city and district.
Page {
    id: page

    property RouteRecord route
    required property LocatorController controller
    property bool standalone

    objectName: "locatorPage"
    background: Rectangle { color: KitPalette.background }
    Component.onCompleted: page.controller.start()

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        ControllerPageHeader {
            anchors.fill: parent
            title: qsTr("ATM / Branch Locator")
            onBack: if (!App.popups.popupOpen) App.router.back()
        }
    }

    PageStateView {
        anchors.fill: parent
        pageState: page.controller.pageState
        online: App.controller.networkStatus
        onRetry: page.controller.start()
        content: Flickable {
            id: flick
            contentHeight: column.implicitHeight + 32
            clip: true
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: column
                readonly property real side: Math.max(16, LayoutRules.desktopSidePadding(flick.width, 0) ?? 0)
                x: column.side
                y: 16
                width: flick.width - 2 * column.side
                spacing: 8

                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 300
                    radius: 8
                    border.color: KitPalette.divider
                    clip: true
                    PlainMapView {
                        id: map
                        objectName: "locatorMap"
                        anchors.fill: parent
                        anchors.margins: 1
                        latitude: page.controller.cameraLatitude
                        longitude: page.controller.cameraLongitude
                        zoom: page.controller.cameraZoom
                        mapType: page.controller.mapType
                        markers: page.controller.locations
                        markerPicture: page.controller.markerIcon !== "" ? App.assetUrl(page.controller.markerIcon) : ""
                        position: page.controller.devicePosition
                        onLayers: page.controller.cycleMapType()
                        onMyLocation: page.controller.moveToCurrentLocation()
                    }
                    BusyIndicator {
                        anchors.centerIn: parent
                        visible: page.controller.loading
                        running: visible
                    }
                }

                Label {
                    Layout.topMargin: 8
                    text: qsTr("Filters")
                    font.bold: true
                    font.pixelSize: 16
                }
                AppDropdown {
                    objectName: "locatorServiceDropdown"
                    Layout.fillWidth: true
                    label: qsTr("Service")
                    items: page.controller.serviceItems
                    value: page.controller.serviceIndex
                    onPicked: value => page.controller.selectService(value)
                }
                SeparatorLine { Layout.fillWidth: true }
                AppDropdown {
                    objectName: "locatorCityDropdown"
                    Layout.fillWidth: true
                    label: qsTr("City")
                    items: page.controller.cityItems
                    value: page.controller.cityIndex
                    onPicked: value => page.controller.selectCity(value)
                }
                SeparatorLine { Layout.fillWidth: true; visible: districts.visible }
                AppDropdown {
                    id: districts
                    objectName: "locatorDistrictDropdown"
                    Layout.fillWidth: true
                    visible: page.controller.districtItems.length > 0
                    label: qsTr("District")
                    items: page.controller.districtItems
                    value: page.controller.districtIndex
                    onPicked: value => page.controller.selectDistrict(value)
                }

                Label {
                    Layout.topMargin: 8
                    text: qsTr("List of locations")
                    font.bold: true
                    font.pixelSize: 16
                }
                Repeater {
                    model: page.controller.locations
                    delegate: ColumnLayout {
                        id: row
                        required property int index
                        required property string title
                        required property string subtitle
                        objectName: "locatorEntry_" + row.index
                        Layout.fillWidth: true
                        spacing: 0
                        SeparatorLine { Layout.fillWidth: true; visible: row.index > 0; Layout.preferredHeight: 24 }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 12
                            KitIcon { glyph: "\ue55f"; size: 28; color: KitPalette.primary }
                            TitleSubtitleText {
                                Layout.fillWidth: true
                                title: row.title
                                subtitle: row.subtitle
                            }
                        }
                    }
                }
            }
        }
    }
}
