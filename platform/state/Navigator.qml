pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Zivra.State

// Mirrors the router's stack. Pages fade in; a covered page stays alive
// underneath so it keeps its state.
StackView {
    id: navigator

    required property Router router

    function pageProps(record: RouteRecord): var {
        return navigator.router.pageProperties(record)
    }

    pushEnter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 300; easing.type: Easing.Linear }
    }
    pushExit: Transition {}
    popEnter: Transition {}
    popExit: Transition {}
    replaceEnter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 300; easing.type: Easing.Linear }
    }
    replaceExit: Transition {}

    Connections {
        target: navigator.router
        function onPushed(record: RouteRecord) {
            navigator.push(record.page, navigator.pageProps(record))
        }
        function onPopped(count: int) {
            navigator.pop(navigator.get(Math.max(0, navigator.depth - 1 - count)))
        }
        function onReplacedTop(record: RouteRecord) {
            navigator.replace(record.page, navigator.pageProps(record))
        }
        function onReset(record: RouteRecord) {
            navigator.replace(null, record.page, navigator.pageProps(record))
        }
    }

    Component.onCompleted: {
        const records = navigator.router.records
        for (let i = 0; i < records.length; ++i)
            navigator.push(records[i].page, navigator.pageProps(records[i]), StackView.Immediate)
    }
}
