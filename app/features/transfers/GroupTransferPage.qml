pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.State
import Zivra.Core
import Zivra.Ui
import Zivra.Transfers

// "/app/transfer/group/:type": the four steps, then one result row per
// payee with "Close" and "Confirm" (or "Try again" for failed ones).
Page {
    id: page

    property RouteRecord route
    required property GroupTransferController controller
    property bool standalone

    objectName: "groupTransferPage"
    background: Rectangle { color: KitPalette.background }

    Connections {
        target: page.controller
        function onLeaveConfirmed() { App.router.back() }
    }

    header: KitToolBar {
        Material.background: KitPalette.surface
        Material.foreground: KitPalette.onSurface
        ControllerPageHeader {
            anchors.fill: parent
            title: page.controller.title
            onBack: page.controller.leave()
        }
    }

    PageStateView {
        anchors.fill: parent
        pageState: page.controller.listState
        online: App.controller.networkStatus
        onRetry: page.controller.retry()
        content: page.controller.showResults ? results : steps
    }

    Component {
        id: steps
        GroupTransferSteps { controller: page.controller }
    }

    Component {
        id: results
        ListView {
            objectName: "groupResultList"
            clip: true
            topMargin: 8
            spacing: 4
            model: page.controller.resultRows
            delegate: GroupResultRow {
                required property var modelData
                required property int index
                objectName: "groupResult_" + index
                width: Math.min(ListView.view.width - 16, 720)
                x: (ListView.view.width - width) / 2
                row: modelData
            }
        }
    }

    footer: Rectangle {
        visible: page.controller.showResults
                 && (page.controller.failures || !page.controller.confirming)
        implicitHeight: visible ? bar.implicitHeight + 16 : 0
        color: KitPalette.surface
        Rectangle { width: parent.width; height: 1; color: Qt.rgba(0, 0, 0, 0.3) }
        RowLayout {
            id: bar
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 720)
            spacing: 12
            Text {
                objectName: "groupRetryText"
                visible: page.controller.failures
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                font.family: KitPalette.fontFamily
                color: KitPalette.error
                text: qsTr("Some transfer not successfully finished! do you want to retry for failed one?")
            }
            Item { visible: !page.controller.failures; Layout.fillWidth: true }
            KitButton {
                objectName: "groupCloseButton"
                visible: !page.controller.failures
                flat: true
                text: qsTr("Close")
                onClicked: page.controller.discardGroupTransferResults()
            }
            AppButton {
                objectName: page.controller.failures ? "groupRetryButton" : "groupConfirmButton"
                text: page.controller.failures ? qsTr("Try again") : qsTr("Confirm")
                onClicked: page.controller.confirmGroupTransfers()
            }
        }
    }
}
