pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zivra.Ui

// The vertical stepper: numbered headers joined by a line, the body of the
// current step only, and under it the controls the screen builds. The
// screen's controller moves the current step; header taps only scroll.
Flickable {
    id: stepper

    required property StepFlow flow
    property var titles: []
    property var subtitles: []
    property list<Component> contents
    property Component controls
    property color activeColor: "transparent"
    property color iconColor: "transparent"

    // Room under the last controls, so that they do not touch what follows
    // the view (a page's tab bar).
    readonly property int bottomRoom: 16

    contentHeight: column.implicitHeight + stepper.bottomRoom
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    // The current step with the controls under it is kept in view: as it
    // opens (the step above closes meanwhile) and as its body grows, e.g.
    // when its data arrives; else its buttons may sit below the visible
    // area. A step taller than the view shows from its header when it opens
    // and is left where the user scrolled it afterwards.
    function revealCurrent() {
        const step = steps.itemAt(stepper.flow.currentStep)
        if (!step || stepper.height <= 0)
            return
        const top = step.y
        const bottom = step.y + step.height + stepper.bottomRoom
        let y = stepper.contentY
        if (bottom - top <= stepper.height) {
            if (bottom > y + stepper.height)
                y = bottom - stepper.height
            if (top < y)
                y = top
        } else if (opening.running) {
            y = top
        }
        y = Math.min(y, stepper.contentHeight - stepper.height)
        stepper.contentY = Math.max(0, y)
    }
    onContentHeightChanged: stepper.revealCurrent()
    onHeightChanged: stepper.revealCurrent()
    // A step opens over its body's height animation.
    Timer { id: opening; interval: 300 }

    function circleColor(active) {
        const custom = stepper.activeColor.a > 0
        if (!KitPalette.dark)
            return active ? (custom ? stepper.activeColor : KitPalette.primary) : KitPalette.withAlpha(KitPalette.onSurface, 0.38)
        return active ? (custom ? stepper.activeColor : KitPalette.secondary) : KitPalette.surfaceContainerHigh
    }

    Column {
        id: column
        width: stepper.width

        Repeater {
            id: steps
            model: stepper.flow.count

            delegate: Column {
                id: step
                required property int index
                readonly property int state: stepper.flow.states[step.index] ?? StepState.Indexed
                readonly property bool active: stepper.flow.currentStep === step.index
                readonly property bool last: step.index === stepper.flow.count - 1
                width: column.width
                onActiveChanged: {
                    if (step.active) {
                        opening.restart()
                        stepper.revealCurrent()
                    }
                }
                onHeightChanged: if (step.active) stepper.revealCurrent()
                onYChanged: if (step.active) stepper.revealCurrent()

                // Header
                Item {
                    width: parent.width
                    height: header.implicitHeight
                    RowLayout {
                        id: header
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        spacing: 12
                        Column {
                            Layout.alignment: Qt.AlignTop
                            Rectangle { x: 12; width: step.index > 0 ? 1 : 0; height: 10; color: "grey" }
                            Item {
                                width: 24
                                height: 40
                                Rectangle {
                                    anchors.centerIn: parent
                                    visible: step.state !== StepState.Error
                                    width: 24; height: 24; radius: 12
                                    color: stepper.circleColor(step.active)
                                    Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.4, 0, 0.2, 1, 1, 1] } }
                                    Text {
                                        anchors.centerIn: parent
                                        readonly property string mark: stepper.flow.markOf(step.state)
                                        text: mark === "edit" ? "edit" : mark === "check" ? "check" : String(step.index + 1)
                                        font.family: mark === "number" ? KitPalette.fontFamily : "Material Icons"
                                        font.pixelSize: mark === "number" ? 12 : 18
                                        color: mark === "number"
                                               ? (KitPalette.dark && step.active ? KitPalette.withAlpha("black", 0.87) : "white")
                                               : (stepper.iconColor.a > 0 ? stepper.iconColor
                                                  : (KitPalette.dark && step.active ? KitPalette.withAlpha("black", 0.87) : "white"))
                                    }
                                }
                                StepErrorTriangle {
                                    anchors.centerIn: parent
                                    visible: step.state === StepState.Error
                                    color: KitPalette.dark ? "#EF5350" : "red"
                                    Text {
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        y: parent.height * 0.8 - height / 2
                                        text: "!"
                                        color: "white"
                                        font.pixelSize: 12
                                    }
                                }
                            }
                            Rectangle { x: 12; width: step.last ? 0 : 1; height: 10; color: "grey" }
                        }
                        TitleSubtitleText {
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignVCenter
                            title: stepper.titles[step.index] ?? ""
                            subtitle: stepper.subtitles[step.index] ?? ""
                            titleColor: step.state === StepState.Error ? KitPalette.error
                                      : step.state === StepState.Disabled ? KitPalette.disabled
                                      : KitPalette.onSurface
                        }
                    }
                    TapHandler {
                        enabled: stepper.flow.isHeaderTappable(step.state)
                        onTapped: stepper.contentY = Math.min(Math.max(0, step.y), Math.max(0, stepper.contentHeight - stepper.height))
                    }
                }

                // Body
                Item {
                    width: parent.width
                    height: body.visible ? body.implicitHeight + 8 : (step.last ? 0 : 8)
                    Behavior on height { NumberAnimation { duration: 200; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.4, 0, 0.2, 1, 1, 1] } }
                    clip: true
                    Item {
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        width: 24
                        height: parent.height
                        Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: step.last ? 0 : 1
                            height: parent.height
                            color: "grey"
                        }
                    }
                    Column {
                        id: body
                        visible: step.active
                        opacity: step.active ? 1 : 0
                        Behavior on opacity { NumberAnimation { duration: 200 } }
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.leftMargin: 44
                        anchors.rightMargin: 8
                        y: 8
                        spacing: 8
                        // Made in the components' own context: the screen's
                        // file may bind its components to it.
                        ComponentHost {
                            width: parent.width
                            fillsWidth: true
                            active: step.active
                            sourceComponent: stepper.contents.length > step.index ? stepper.contents[step.index] : null
                        }
                        ComponentHost {
                            width: parent.width
                            fillsWidth: true
                            active: step.active && stepper.controls !== null
                            sourceComponent: stepper.controls
                            property int currentStep: step.index
                        }
                    }
                }
            }
        }
    }
}
