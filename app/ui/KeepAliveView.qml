pragma ComponentBehavior: Bound
import QtQuick

// Builds its content the first time it is shown and keeps it afterwards, so
// that a lazily built tab keeps its state when the customer switches away.
Item {
    id: keep

    property Component content
    // Whether the enclosing tab or list shows this view now.
    property bool current: true
    readonly property bool built: loader.item !== null

    implicitWidth: loader.implicitWidth
    implicitHeight: loader.implicitHeight

    ComponentHost {
        id: loader
        anchors.fill: parent
        fillsWidth: true
        fillsHeight: true
        sourceComponent: keep.content
        // Once built it stays: nothing turns this back off.
        active: false
        visible: keep.current
    }
    onCurrentChanged: if (keep.current) loader.active = true
    Component.onCompleted: if (keep.current) loader.active = true
}
