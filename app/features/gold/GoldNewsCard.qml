pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zivra.Ui
import Zivra.Forms
import Zivra.Gold

// One gold news item: its picture above (the feed) or in a round badge at
// its side (the carousels), its name, text, date and "Read more..".
Rectangle {
    id: card

    required property string title
    required property string description
    required property string image
    required property string dateText
    property bool showImage: true
    property int descriptionLines: 8
    signal tapped()

    implicitHeight: row.implicitHeight + 24
    radius: 20
    color: KitPalette.surface
    border.color: Qt.rgba(0.996, 0.875, 0.635, 0.8)

    RowLayout {
        id: row
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 12
        Rectangle {
            visible: !card.showImage
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 60
            Layout.preferredHeight: 60
            radius: 30
            color: "#B8860B"
            clip: true
            RemoteImage {
                anchors.fill: parent
                fillMode: Image.PreserveAspectCrop
                path: card.showImage ? "" : card.image
            }
        }
        Column {
            Layout.fillWidth: true
            spacing: 8
            Rectangle {
                visible: card.showImage
                width: parent.width
                height: 200
                radius: 8
                color: Qt.rgba(0.996, 0.875, 0.635, 0.4)
                clip: true
                RemoteImage {
                    anchors.fill: parent
                    fillMode: Image.PreserveAspectCrop
                    path: card.showImage ? card.image : ""
                }
            }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                maximumLineCount: card.showImage ? 100 : 2
                elide: Text.ElideRight
                text: card.title
                font.family: KitPalette.fontFamily
                font.pixelSize: 15
                font.weight: Font.Bold
                color: "#B8860B"
            }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                maximumLineCount: card.descriptionLines
                elide: Text.ElideRight
                text: card.description
                font.family: KitPalette.fontFamily
                font.pixelSize: 13
                color: KitPalette.onSurface
            }
            RowLayout {
                width: parent.width
                Text {
                    Layout.fillWidth: true
                    text: card.dateText
                    font.family: KitPalette.fontFamily
                    font.pixelSize: 11
                    color: KitPalette.onSurfaceVariant
                }
                Text {
                    text: qsTr("Read more..")
                    font.family: KitPalette.fontFamily
                    font.pixelSize: 11
                    color: "#B8860B"
                }
            }
        }
    }
    TapHandler { onTapped: card.tapped() }
}
