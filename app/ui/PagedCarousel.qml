pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Ui

// A carousel of pages that snaps one page at a time, optionally wraps
// around and plays by itself (paused while touched).
ListView {
    id: carousel

    // Share of the width (or height) one page takes; neighbours peek in.
    property real viewportFraction: 1
    property int initialPage: 0
    property bool infinite: false
    property bool autoPlay: false
    property int autoPlayInterval: 4000
    property int animationDuration: 800
    property var animationCurve: [0.4, 0.0, 0.2, 1.0, 1, 1]
    property bool pauseOnTouch: true
    // Pages other than the current one are drawn at this scale (1: none).
    property real enlargeFactor: 1
    readonly property real pageExtent: (carousel.orientation === ListView.Horizontal ? carousel.width : carousel.height)
                                       * carousel.viewportFraction

    signal pageChanged(int index)

    function next() {
        if (carousel.count < 2)
            return
        if (carousel.currentIndex + 1 < carousel.count)
            carousel.incrementCurrentIndex()
        else if (carousel.infinite)
            carousel.currentIndex = 0
    }

    orientation: ListView.Horizontal
    clip: true
    snapMode: ListView.SnapOneItem
    highlightRangeMode: ListView.StrictlyEnforceRange
    preferredHighlightBegin: ((carousel.orientation === ListView.Horizontal ? carousel.width : carousel.height)
                              - carousel.pageExtent) / 2
    preferredHighlightEnd: carousel.preferredHighlightBegin + carousel.pageExtent
    highlightMoveDuration: carousel.animationDuration
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationWraps: carousel.infinite
    currentIndex: carousel.initialPage

    onCurrentIndexChanged: carousel.pageChanged(carousel.currentIndex)

    Timer {
        interval: carousel.autoPlayInterval
        repeat: true
        running: carousel.autoPlay && carousel.count > 1 && carousel.visible
                 && !(carousel.pauseOnTouch && (carousel.dragging || carousel.flicking))
        onTriggered: carousel.next()
    }
}
