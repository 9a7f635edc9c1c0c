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

    property HomeController controller
    property bool expanded: false
    // Given on the rates page: that area only, without selector and link.
    property string areaName: ""
    // The rates page's own list; the dashboard's card reads the home's.
    property RateAreasModel givenAreas

    readonly property RateAreasModel areas: givenAreas ?? (controller ? controller.fxAreas : null)
    readonly property string shownArea: areaName !== "" ? areaName : (controller ? controller.selectedFxArea : "")
    readonly property int shownIndex: {
        if (!areas)
            return -1
        // Read so that a new set of areas finds the shown one again.
        const names = areas.names
        return names.length > 0 ? areas.indexOf(shownArea) : -1
    }
    readonly property RateLinesModel lines: areas ? areas.linesAt(shownIndex) : null

    visible: areas !== null && areas.count > 0
    spacing: 4
    padding: 16

    Item {
        width: card.width - 32
        height: title.implicitHeight + 8
        Label {
            id: title
            anchors.left: parent.left
            font.bold: true
            text: card.areaName !== "" ? qsTr(card.areaName) : qsTr("Foreign Exchange Rates for clients").toUpperCase()
        }
        Rectangle {
            objectName: "fxMoreButton"
            visible: card.areaName === ""
            anchors.right: parent.right
            radius: 15
            color: KitPalette.primary
            width: moreRates.implicitWidth + 24
            height: moreRates.implicitHeight + 8
            Label {
                id: moreRates
                anchors.centerIn: parent
                color: KitPalette.onPrimary
                text: qsTr("More").toUpperCase() + "  \u203a"
            }
            TapHandler { onTapped: App.router.push("/app/fx") }
        }
    }
    Row {
        width: card.width - 32
        KitComboBox {
            objectName: "fxAreaPicker"
            visible: card.areaName === ""
            width: parent.width * 3 / 8
            model: card.areas
            textRole: "label"
            currentIndex: card.shownIndex
            onActivated: index => card.controller.selectFxArea(card.areas.names[index])
        }
        Item { visible: card.areaName !== ""; width: parent.width * 3 / 8; height: 20 }
        // Buy then sell, from the reading side (so are the values).
        Row {
            objectName: "ratesHeaderBlock"
            width: parent.width * 5 / 8
            anchors.verticalCenter: parent.verticalCenter
            Label { objectName: "ratesBuyHeader"; width: parent.width / 2; horizontalAlignment: Text.AlignLeft; font.pixelSize: 12; text: "\u2193 " + qsTr("You buy at"); anchors.verticalCenter: parent.verticalCenter }
            Label { objectName: "ratesSellHeader"; width: parent.width / 2; horizontalAlignment: Text.AlignLeft; font.pixelSize: 12; text: "\u2191 " + qsTr("You sell at"); anchors.verticalCenter: parent.verticalCenter }
        }
    }
    Repeater {
        model: card.lines
        delegate: Row {
            id: line
            required property int index
            required property string currency
            required property string name
            required property string buyAmount
            required property string buyCurrency
            required property int buyTrend
            required property string sellAmount
            required property string sellCurrency
            required property int sellTrend
            // Folded, the card shows the first line only.
            visible: card.expanded || index === 0
            width: card.width - 32
            height: 40
            Row {
                width: parent.width * 3 / 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Image {
                    objectName: "rateFlag_" + line.currency
                    anchors.verticalCenter: parent.verticalCenter
                    width: 30
                    height: 20
                    fillMode: Image.PreserveAspectCrop
                    sourceSize.width: 60
                    sourceSize.height: 40
                    source: HomeLayout.rateFlag(line.currency)
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 38
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    text: line.name
                }
            }
            Row {
                objectName: "ratesValueBlock"
                width: parent.width * 5 / 8
                height: parent.height
                RateValue { objectName: "rateBuy_" + line.currency; amount: line.buyAmount; currency: line.buyCurrency; trend: line.buyTrend }
                RateValue { objectName: "rateSell_" + line.currency; amount: line.sellAmount; currency: line.sellCurrency; trend: line.sellTrend }
            }
        }
    }

    // One side of a line: the rate, its currency and whether it rose or fell.
    component RateValue: Row {
        id: side
        required property string amount
        required property string currency
        required property int trend
        readonly property color tone: trend > 0 ? "#4CAF50" : trend < 0 ? KitPalette.error : KitPalette.onSurface
        width: (card.width - 32) * 5 / 16
        height: 40
        spacing: 3
        // Rising or falling; an unchanged rate keeps the room of the icon.
        Label {
            anchors.verticalCenter: parent.verticalCenter
            font.family: "MaterialIcons"
            font.pixelSize: 18
            color: side.tone
            opacity: side.trend === 0 ? 0 : 1
            text: side.trend > 0 ? "\ue5c7" : "\ue5c5"
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 12
            color: side.tone
            text: side.amount
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 10
            color: side.tone
            text: side.currency
        }
    }
}
