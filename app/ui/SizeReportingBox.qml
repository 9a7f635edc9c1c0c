import QtQuick

// Reports its content's size once the frame is drawn, each time it changed.
Item {
    id: box

    default property alias content: holder.data
    property size lastReported: Qt.size(-1, -1)
    signal sizeReported(size size)

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        readonly property size measured: Qt.size(childrenRect.width, childrenRect.height)
        onMeasuredChanged: if (measured !== box.lastReported) reporter.pending = true
    }
    Connections {
        id: reporter
        property bool pending: true
        target: box.Window.window
        enabled: reporter.pending
        function onFrameSwapped() {
            reporter.pending = false
            if (holder.measured === box.lastReported)
                return
            box.lastReported = holder.measured
            box.sizeReported(holder.measured)
        }
    }
}
