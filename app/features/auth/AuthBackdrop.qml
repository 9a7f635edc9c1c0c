import QtQuick
import Zivra.Core
import Zivra.Ui

// The repeated pattern with the bank's logo, tinted with the primary colour.
Rectangle {
    id: backdrop

    property real logoSize: 170

    color: KitPalette.background

    Image {
        anchors.fill: parent
        fillMode: Image.Tile
        source: App.assetUrl("packages/zivra/assets/images/pattern.svg")
        opacity: 0.25
    }
    Image {
        anchors.centerIn: parent
        width: backdrop.logoSize
        height: backdrop.logoSize
        sourceSize.width: backdrop.logoSize
        sourceSize.height: backdrop.logoSize
        fillMode: Image.PreserveAspectFit
        source: App.tintedAssetUrl("assets/images/icons/logo.svg", KitPalette.primary)
    }
}
