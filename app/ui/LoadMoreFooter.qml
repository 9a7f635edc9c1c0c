pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui

// The footer of a paged list, always shown, by the list's load status.
Item {
    id: footer

    required property int loadStatus
    property bool readyToLoad: false // pulled far enough to load more

    implicitHeight: 60
    implicitWidth: 200

    readonly property string text: {
        if (footer.readyToLoad && footer.loadStatus === ListLoadStatus.Idle)
            return qsTr("Release to load more")
        switch (footer.loadStatus) {
        case ListLoadStatus.Idle: return qsTr("Pull up to load")
        case ListLoadStatus.NoMoreData: return qsTr("No more data")
        case ListLoadStatus.Failed: return qsTr("Load failed")
        default: return ""
        }
    }

    Item {
        anchors.centerIn: parent
        width: parent.width
        height: 55

        Text {
            anchors.centerIn: parent
            visible: footer.loadStatus !== ListLoadStatus.Loading
            text: footer.text
            font.family: KitPalette.fontFamily
            font.pixelSize: 12
            color: KitPalette.onSurface
        }
        Row {
            anchors.centerIn: parent
            visible: footer.loadStatus === ListLoadStatus.Loading
            spacing: 8
            BusyIndicator {
                width: 33
                height: 33
                running: parent.visible
                Material.accent: KitPalette.primary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: (qsTr("Loading wait for moment"))
                font.family: KitPalette.fontFamily
                font.pixelSize: 12
                color: KitPalette.onSurface
            }
        }
    }
}
