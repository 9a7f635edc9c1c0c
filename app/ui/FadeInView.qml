import QtQuick

// Fades its content in once, when first shown.
Item {
    id: fade

    property int duration: 300
    default property alias content: holder.data

    Item {
        id: holder
        anchors.fill: parent
        // Starts at 0: the animation sets it from its first frame.
        NumberAnimation on opacity {
            from: 0
            to: 1
            duration: fade.duration
            running: true
        }
    }
}
