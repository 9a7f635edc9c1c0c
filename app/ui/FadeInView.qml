import QtQuick

// Fades its content in once, when first shown.
Item {
    id: fade

    property int duration: 300
    default property alias content: holder.data

    Item {
        id: holder
        anchors.fill: parent
        opacity: 0
        NumberAnimation on opacity {
            from: 0
            to: 1
            duration: fade.duration
            running: true
        }
    }
}
