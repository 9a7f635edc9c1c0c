pragma ComponentBehavior: Bound
import QtQuick
import Zivra.State

// Shows the overlay's dialogs, bottom sheets and snack bars above the pages.
Item {
    id: layer

    required property Overlay overlay

    Repeater {
        // One delegate per entry, kept while the entry is open.
        model: layer.overlay.model

        delegate: Item {
            id: holder

            required property OverlayEntry entry
            readonly property OverlayEntry modelData: holder.entry
            readonly property bool isSnackBar: modelData.kind === OverlayEntry.SnackBar
            readonly property int fadeMs: modelData.fadeMs

            anchors.fill: parent
            opacity: 0
            Component.onCompleted: {
                opacity = 1
                loader.setSource(modelData.component,
                                 Object.assign({ entry: modelData }, modelData.properties))
            }
            Behavior on opacity { NumberAnimation { duration: holder.fadeMs } }

            Rectangle {
                anchors.fill: parent
                visible: !holder.isSnackBar
                color: holder.modelData.barrierColor
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        if (holder.modelData.dismissible)
                            holder.modelData.close()
                    }
                }
            }

            Loader {
                id: loader
                anchors.centerIn: holder.modelData.kind === OverlayEntry.Dialog ? parent : undefined
                anchors.bottom: holder.modelData.kind === OverlayEntry.Dialog ? undefined : parent.bottom
                anchors.horizontalCenter: holder.modelData.kind === OverlayEntry.Dialog ? undefined : parent.horizontalCenter
                anchors.bottomMargin: holder.isSnackBar ? 24 : 0
                width: holder.modelData.kind === OverlayEntry.BottomSheet ? parent.width : undefined
            }
        }
    }
}
