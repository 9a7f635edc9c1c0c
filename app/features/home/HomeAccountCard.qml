pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Core
import Zivra.Home

// One account of the home's carousel: the account card with the home's
// balance reveal (15 seconds), its pin and the activation offer.
AccountCardView {
    id: card

    // The card's row of the carousel's model.
    required property int index
    required number
    required balance
    required currency
    required typeLabel
    required branchCurrency
    required status
    required active
    required gold
    required activatable
    required property HomeController controller

    objectName: "accountCard_" + number
    progress: controller ? controller.balanceRevealNotifier.progress : 0
    borderEnabled: controller !== null && index === controller.carouselPage
    balanceHidden: controller ? controller.balancesHidden : true
    pinnable: true
    pinned: App.controller.pinnedAccount !== "" && App.controller.pinnedAccount === number
    onBalanceTapped: card.controller.toggleBalances()
    onPinTapped: card.controller.togglePin(card.number)
}
