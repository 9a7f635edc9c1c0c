pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Core
import Zivra.Ui

// One card drawn like a physical card: its number, holder, expiry, CVV and
// balance masked until the eye or the balance line reveals them.
Rectangle {
    id: face

    required property int index
    required property string number
    required property string holder
    required property string expiry
    required property string cvv
    required property bool hasExpiry
    required property bool hasCvv
    required property string balance
    required property string currency
    required property bool showsBalance
    required property bool balanceLoading
    required property bool hidden
    required property bool virtualCard
    required property string classification
    required property bool deletable
    required property string cardType
    required property string statusName
    required property string product
    required property string provider

    signal revealToggled()
    signal deleteRequested()

    readonly property color textColor: face.virtualCard ? "black" : "white"
    readonly property color labelColor: face.virtualCard ? KitPalette.primary : "#FFEB3B"

    objectName: "cardFace_" + face.index
    radius: 12
    clip: true
    color: face.virtualCard ? "#EEF0F1" : "#212121"
    border.width: 1
    border.color: face.virtualCard ? Qt.rgba(0, 0, 0, 0.25) : Qt.rgba(1, 1, 1, 0.35)

    Image {
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        opacity: 0.6
        source: App.assetUrl(face.virtualCard ? "packages/zivra/assets/images/card.svg"
                                              : "packages/zivra/assets/images/credit_card.svg")
    }

    // Top start: the provider, the kind and the product.
    Column {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 10
        spacing: 0
        Image {
            width: 60
            height: 20
            fillMode: Image.PreserveAspectFit
            horizontalAlignment: Image.AlignLeft
            source: face.virtualCard ? App.assetUrl("packages/zivra/assets/images/sections/bill_payments/" + face.provider + ".svg")
                                     : App.tintedAssetUrl("packages/zivra/assets/images/sections/bill_payments/" + face.provider + ".svg", face.textColor)
        }
        Text {
            visible: face.classification !== ""
            font.weight: Font.DemiBold
            font.pixelSize: 12
            color: face.labelColor
            text: qsTr(face.classification).toUpperCase()
        }
        Text {
            objectName: "cardProduct_" + face.index
            opacity: 0.7
            font.pixelSize: 10
            color: face.textColor
            text: qsTr(face.product).toUpperCase()
        }
    }

    // Top end: deletion, or the card's type and status.
    Rectangle {
        objectName: "cardDeleteButton_" + face.index
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 10
        width: 28
        height: 28
        radius: 14
        visible: face.deletable
        color: KitPalette.primary
        KitIcon { anchors.centerIn: parent; glyph: KitIcons.remove; size: 16; color: KitPalette.onPrimary }
        MouseArea {
            anchors.fill: parent
            anchors.margins: -6
            cursorShape: Qt.PointingHandCursor
            onClicked: face.deleteRequested()
        }
    }
    Column {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 10
        visible: !face.deletable
        Text {
            anchors.right: parent.right
            font.pixelSize: 11
            color: face.textColor
            text: qsTr(face.cardType).toUpperCase()
        }
        Text {
            objectName: "cardStatus_" + face.index
            anchors.right: parent.right
            opacity: 0.7
            font.pixelSize: 10
            color: face.textColor
            text: qsTr(face.statusName).toUpperCase()
        }
    }

    // Centre: the balance, the number and the holder.
    Column {
        anchors.centerIn: parent
        spacing: 2
        CardBalanceText {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: face.showsBalance
            index: face.index
            balance: face.balance
            currency: face.currency
            loading: face.balanceLoading
            textColor: face.textColor
            onTapped: face.revealToggled()
        }
        Text {
            objectName: "cardNumberText_" + face.index
            anchors.horizontalCenter: parent.horizontalCenter
            font.family: "monospace"
            font.weight: Font.DemiBold
            font.pixelSize: 16
            color: face.textColor
            // Card numbers read left to right in every language.
            LayoutMirroring.enabled: false
            text: face.number
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            font.family: "monospace"
            font.letterSpacing: 2
            font.pixelSize: 11
            color: face.textColor
            text: face.holder
        }
    }

    // Bottom: expiry, the eye, CVV and the bank's logo.
    Row {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        spacing: 8
        Column {
            visible: face.hasExpiry
            Text { font.pixelSize: 10; color: face.textColor; text: "Exp Date" }
            Text { objectName: "cardExpiryText_" + face.index; font.pixelSize: 10; color: face.textColor; text: face.expiry }
        }
        ToolButton {
            objectName: "cardRevealButton_" + face.index
            width: 36
            height: 36
            contentItem: KitIcon { glyph: face.hidden ? "\ue8f4" : "\ue8f5"; size: 18; color: face.textColor }
            onClicked: face.revealToggled()
        }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        spacing: 8
        Column {
            visible: face.hasCvv
            Text { font.pixelSize: 10; color: face.textColor; text: "CVV" }
            Text { objectName: "cardCvvText_" + face.index; font.pixelSize: 10; color: face.textColor; text: face.cvv }
        }
        Rectangle {
            visible: !face.deletable
            width: 34
            height: 34
            radius: 17
            color: face.virtualCard ? "white" : "black"
            Image {
                anchors.centerIn: parent
                width: 22
                height: 22
                fillMode: Image.PreserveAspectFit
                source: face.virtualCard ? App.assetUrl("assets/images/logo.svg")
                                         : App.tintedAssetUrl("assets/images/logo.svg", face.textColor)
            }
        }
    }
}
