pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui
import Zivra.Home

// Buy and sell rates of the chosen area: all lines when expanded, else one
// line at a time.
Column {
    id: card

    required property HomeController controller
    property bool expanded: false
    // Given on the rates page: that area only, without selector and link.
    property string areaName: ""

    readonly property var areas: controller ? controller.fxAreas : []
    readonly property string shownArea: areaName !== "" ? areaName : (controller ? controller.selectedFxArea : "")
    readonly property var lines: (areas.find(a => a.name === shownArea) ?? { rates: [] }).rates

    function t(key) { return App.strings ? App.strings.tr(key) : key }

    visible: areas.length > 0
    spacing: 4
    padding: 16

    Item {
        width: card.width - 32
        height: title.implicitHeight + 8
        Label {
            id: title
            font.bold: true
            text: card.areaName !== "" ? card.t(card.areaName) : card.t("Foreign Exchange Rates for clients").toUpperCase()
        }
        Rectangle {
            visible: card.areaName === ""
            anchors.right: parent.right
            radius: 15
            color: App.theme.primary
            width: moreRates.implicitWidth + 24
            height: moreRates.implicitHeight + 8
            Label {
                id: moreRates
                anchors.centerIn: parent
                color: App.theme.onPrimary
                text: card.t("More").toUpperCase() + "  \u203a"
            }
            TapHandler { onTapped: App.router.push("/app/fx") }
        }
    }
    Row {
        width: card.width - 32
        ComboBox {
            objectName: "fxAreaPicker"
            visible: card.areaName === ""
            width: parent.width * 3 / 8
            model: card.areas.map(a => a.label)
            currentIndex: card.areas.findIndex(a => a.name === card.shownArea)
            onActivated: index => card.controller.selectFxArea(card.areas[index].name)
        }
        Item { visible: card.areaName !== ""; width: parent.width * 3 / 8; height: 20 }
        Label { width: parent.width * 5 / 16; font.pixelSize: 12; text: "\u2193 " + card.t("You buy at"); anchors.verticalCenter: parent.verticalCenter }
        Label { width: parent.width * 5 / 16; font.pixelSize: 12; text: "\u2191 " + card.t("You sell at"); anchors.verticalCenter: parent.verticalCenter }
    }
    Repeater {
        model: card.expanded ? card.lines : card.lines.slice(0, 1)
        delegate: Row {
            id: line
            required property var modelData
            width: card.width - 32
            height: 40
            Label {
                width: parent.width * 3 / 8
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: 12
                text: line.modelData.name
            }
            Repeater {
                model: [line.modelData.buy, line.modelData.sell]
                delegate: Label {
                    id: side
                    required property var modelData
                    width: line.width * 5 / 16
                    anchors.verticalCenter: parent.verticalCenter
                    font.pixelSize: 12
                    color: modelData.trend > 0 ? "#4CAF50" : modelData.trend < 0 ? App.theme.error : App.theme.onSurface
                    text: (modelData.trend > 0 ? "\u25b2 " : modelData.trend < 0 ? "\u25bc " : "") + modelData.amount + " " + modelData.currency
                }
            }
        }
    }
}
