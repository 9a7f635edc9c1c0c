pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Ui

// Shows one of three views by the width it is given: narrow below 600,
// medium from 600, wide from 900.
Item {
    id: responsive

    property Component narrow
    property Component medium
    property Component wide
    readonly property int index: LayoutRules.responsiveSwitchIndex(responsive.width)

    implicitHeight: loader.implicitHeight
    implicitWidth: loader.implicitWidth

    ComponentHost {
        id: loader
        anchors.fill: parent
        fillsWidth: true
        fillsHeight: true
        sourceComponent: responsive.index === 2 ? responsive.wide
                       : responsive.index === 1 ? responsive.medium : responsive.narrow
    }
}
