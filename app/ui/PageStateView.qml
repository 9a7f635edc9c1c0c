pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Ui

// Shows a page's content by its controller's page state: the loading
// placeholder, the empty text, the page's error view or the content.
Item {
    id: view

    required property int pageState
    required property bool online
    property string errorText
    property string emptyText: "No data available right now!"
    property Component content
    property Component errorView: defaultError
    // The empty state's view; the empty text by default.
    property Component emptyView: empty
    // The default error view offers "Try again" (the page's retry) under its text.
    property bool retryOnError: false
    signal retry()

    readonly property bool showsPlaceholder: view.pageState === PageState.Loading

    implicitHeight: loader.implicitHeight + (view.showsPlaceholder ? 60 : 0)

    // Made in the component's own context: the page's content may come from
    // a file whose components are bound to it.
    ComponentHost {
        id: loader
        objectName: "pageStateHost"
        anchors.fill: parent
        fillsWidth: true
        fillsHeight: true
        anchors.topMargin: view.showsPlaceholder ? 30 : 0
        anchors.bottomMargin: view.showsPlaceholder ? 30 : 0
        sourceComponent: {
            switch (view.pageState) {
            case PageState.Loading: return placeholder
            case PageState.Empty: return view.emptyView
            case PageState.Error: return view.errorView
            default: return view.content
            }
        }
    }

    Component {
        id: placeholder
        OfflineNotice {
            online: view.online
            onRetry: view.retry()
        }
    }
    Component {
        id: empty
        Item {
            implicitHeight: emptyLabel.implicitHeight
            Text {
                id: emptyLabel
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width)
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font.family: KitPalette.fontFamily
                color: KitPalette.onSurface
                text: (qsTr(view.emptyText))
            }
        }
    }
    Component {
        id: defaultError
        Item {
            implicitHeight: errorColumn.implicitHeight
            Column {
                id: errorColumn
                anchors.centerIn: parent
                width: parent.width
                spacing: 12
                Text {
                    objectName: "pageStateError"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, parent.width)
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font.family: KitPalette.fontFamily
                    color: KitPalette.error
                    text: (qsTr(view.errorText !== "" ? view.errorText : "Unknown error"))
                }
                AppButton {
                    objectName: "pageStateRetry"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: view.retryOnError
                    text: (qsTr("Try again"))
                    onClicked: view.retry()
                }
            }
        }
    }
}
