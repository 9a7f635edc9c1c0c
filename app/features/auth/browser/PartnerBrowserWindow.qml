import QtQuick
import QtQuick.Controls.Material
import QtQuick.Window
import QtWebEngine
import Zivra.Auth
import Zivra.Browser

// The partner platform's pages during a sign-in: only https pages of the
// partner, a fresh cookie store each time, no address bar; closing the
// window ends the sign-in without a result.
Window {
    id: browser

    property PartnerSignInSession session

    title: browser.session ? browser.session.title : ""
    width: 480
    height: 720
    modality: Qt.ApplicationModal
    visible: browser.session !== null
    color: "white"

    onClosing: if (browser.session) browser.session.windowClosed()
    onSessionChanged: if (browser.session) browser.session.windowCreated()

    Connections {
        target: browser.session
        function onCloseRequested() { browser.close() }
    }

    // Not stored on disk: each sign-in starts without a partner session.
    WebEngineProfile {
        id: profile
        offTheRecord: true
    }

    Rectangle {
        id: toolbar
        width: parent.width
        height: 48
        color: "white"
        ToolButton {
            anchors.verticalCenter: parent.verticalCenter
            x: browser.contentItem.LayoutMirroring.enabled ? parent.width - width - 4 : 4
            font.family: "MaterialIcons"
            font.pixelSize: 24
            text: "\ue5cd"
            Material.foreground: "black"
            onClicked: browser.close()
        }
        Label {
            anchors.centerIn: parent
            color: "black"
            text: browser.title
        }
        ProgressBar {
            anchors.bottom: parent.bottom
            width: parent.width
            visible: view.loading
            value: view.loadProgress / 100
        }
    }

    WebEngineView {
        id: view
        objectName: "partnerView"
        anchors.top: toolbar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        profile: profile
        url: browser.session ? browser.session.address : "about:blank"

        onNavigationRequested: request => {
            if (!browser.session || !browser.session.allows(request.url))
                request.action = WebEngineNavigationRequest.IgnoreRequest
        }
        onNewWindowRequested: request => {}
        onLoadingChanged: info => {
            if (!browser.session)
                return
            if (info.status === WebEngineView.LoadStartedStatus)
                browser.session.pageStarted(info.url)
            else if (info.status === WebEngineView.LoadSucceededStatus || info.status === WebEngineView.LoadFailedStatus)
                browser.session.pageFinished(info.url)
        }
        onRenderProcessTerminated: (status, code) => { if (browser.session) browser.session.rendererGone() }
        onCertificateError: error => {
            if (browser.session && browser.session.acceptsCertificate(error.url, BrowserCertificate.leaf(error)))
                error.acceptCertificate()
            else
                error.rejectCertificate()
        }
    }
}
