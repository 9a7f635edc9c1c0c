import QtQuick
import Zivra.Auth

// Shows the partner's pages in a window of their own while a sign-in runs.
// Builds without the in-app browser show nothing; the sign-in then reports
// that it is not available before a session starts. A browser plug-in that
// cannot be loaded ends the sign-in without a result.
Loader {
    id: host

    property PartnerSignInSession session

    active: host.session !== null && AuthLayout.partnerBrowserUrl !== ""
    source: AuthLayout.partnerBrowserUrl
    onLoaded: host.item.session = host.session
    onStatusChanged: if (host.status === Loader.Error && host.session) host.session.rendererGone()
}
