import QtQuick
import Zivra.Ui
import Zivra.Auth

// The activation prompt wired to its controller: "Activate Now" activates
// in the app, the partner button signs in through Tesa first.
Item {
    id: panel

    required property AccountActivationController controller
    required property string accountNumber
    required property string channel   // "local" or "tesa"

    implicitWidth: prompt.implicitWidth
    implicitHeight: prompt.implicitHeight

    ActivationPrompt {
        id: prompt
        anchors.fill: parent
        accountNumber: panel.accountNumber
        channel: panel.channel
        onActivateRequested: number => panel.controller.activateNow(number)
        onPartnerRequested: number => panel.controller.activateWithPartner(number)
    }
    PartnerBrowserHost {
        session: panel.controller ? panel.controller.partnerSession : null
    }
}
