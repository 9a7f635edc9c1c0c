pragma ComponentBehavior: Bound
import QtQuick

// Shows the object its component makes, as a Loader does, but makes it in
// the component's own context: Qt refuses to make a component that is bound
// to its file (pragma ComponentBehavior: Bound) in the fresh context a
// Loader gives it. The object gets the host's width (and height) as it is
// made, so that a list in it never lays out at size 0 and asks for more
// rows than it shows; the previous object goes when the component changes.
Item {
    id: host

    property Component sourceComponent
    property bool active: true
    // The object takes the host's width, or height. On an axis it does not
    // take, the host takes the object's size.
    property bool fillsWidth: false
    property bool fillsHeight: false
    readonly property Item item: made.object

    signal loaded()

    implicitWidth: !host.item ? 0 : host.fillsWidth ? host.item.implicitWidth : host.item.width
    implicitHeight: !host.item ? 0 : host.fillsHeight ? host.item.implicitHeight : host.item.height

    QtObject {
        id: made
        property Item object: null
        property Component from: null
        // Made only once the host is complete, so that its own size is known.
        property bool ready: false
    }

    function rebuild() {
        const wanted = host.active ? host.sourceComponent : null
        if (!made.ready || (wanted === made.from && (made.object !== null || wanted === null)))
            return
        const old = made.object
        made.from = wanted
        made.object = null
        if (old) {
            old.visible = false
            old.parent = null
            old.destroy()
        }
        if (!wanted)
            return
        const initial = {}
        if (host.fillsWidth)
            initial.width = host.width
        if (host.fillsHeight)
            initial.height = host.height
        const object = wanted.createObject(host, initial)
        if (!object)
            return
        // What the new object did on completion may have changed the component.
        if (made.from !== wanted) {
            object.destroy()
            return
        }
        if (host.fillsWidth)
            object.width = Qt.binding(() => host.width)
        if (host.fillsHeight)
            object.height = Qt.binding(() => host.height)
        made.object = object
        host.loaded()
    }

    onSourceComponentChanged: host.rebuild()
    onActiveChanged: host.rebuild()
    Component.onCompleted: {
        made.ready = true
        host.rebuild()
    }
}
