import QtQuick
import Zivra.Ui

// A list's header and footer declared in a file whose components are bound
// to it (pragma ComponentBehavior: Bound). Qt 6.4's item views make their
// header and footer in a fresh context, which a bound component refuses
// ("QQmlComponent: Component is not ready"): the list then shows neither.
// This file is not bound: the list gets components made here, each holding
// a ComponentHost that makes the caller's component in the caller's context
// at the list's width. Placed inside the list: ListParts { view: list; ... }
QtObject {
    id: parts

    property ListView view: null
    property Component headerContent: null
    property Component footerContent: null

    readonly property Component headerHost: Component {
        ComponentHost {
            width: parts.view ? parts.view.width : 0 // qmllint disable unqualified
            fillsWidth: true
            sourceComponent: parts.headerContent // qmllint disable unqualified
        }
    }
    readonly property Component footerHost: Component {
        ComponentHost {
            width: parts.view ? parts.view.width : 0 // qmllint disable unqualified
            fillsWidth: true
            sourceComponent: parts.footerContent // qmllint disable unqualified
        }
    }
    readonly property Binding headerBinding: Binding {
        when: parts.view !== null && parts.headerContent !== null
        target: parts.view
        property: "header"
        value: parts.headerHost
    }
    readonly property Binding footerBinding: Binding {
        when: parts.view !== null && parts.footerContent !== null
        target: parts.view
        property: "footer"
        value: parts.footerHost
    }
}
