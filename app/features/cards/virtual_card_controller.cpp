/*
 * Runs the page of virtual cards: it loads the list, selects a card, fetches its details and
 * carries out reveal, status change, deletion and adding. The selection is a row together with a
 * card number; the number is what counts, as rows can shift while a request waits. Coroutines
 * therefore keep the number, check after a wait that the controller still lives and look the row
 * up again. A deletion ends in a broadcast event that takes the card off the list, while adding a
 * card empties the list and loads it anew.
 */
#include "virtual_card_controller.h"

#include "card_detached.h"
#include "card_requests.h"
#include "card_rules.h"

#include "api_response.h"
#include "clock.h"
#include "ports.h"

#include <QPointer>

namespace zivra::cards {

namespace {
// The name under which this page's refresh event is sent and recognised; the revealer is given it
// too.
const QString kEventName = QStringLiteral("VirtualCardController");
}

VirtualCardController::VirtualCardController(CardPorts ports, CardCatalogue &catalogue, std::unique_ptr<TickSource> ticks,
                                             QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
    , m_catalogue(catalogue)
    , m_cards(this)
    , m_actions(this)
    , m_revealer(new CardRevealer(m_cards, ports.server, kEventName, std::move(ticks), this))
    , m_addCard([locale = &ports.locale](const QString &key) { return locale->translate(key); }, this)
{
}

void VirtualCardController::onStart()
{
    BaseController::onStart();
    load();
}

void VirtualCardController::onClose()
{
    // Masked before the base class closes, so no card stays revealed once the page is left.
    m_revealer->mask();
    BaseController::onClose();
}

void VirtualCardController::onRefreshEvent(const RefreshEvent &event)
{
    // The page's own event updates the cards in place. A returning connection loads the list just
    // when there are no cards yet, so a filled page is not disturbed.
    if (event.is(kEventName))
        runDetached(cardsEvent());
    else if (event.is(RefreshCode::NetworkBack) && m_cards.count() == 0)
        load();
}

const CardFace *VirtualCardController::selectedFace() const
{
    // Looked up by number and not by m_selectedIndex, which can point at another card after a
    // removal. Callers must handle null, when no card has that number.
    return m_cards.at(m_cards.rowOf(m_selectedNumber));
}

bool VirtualCardController::showsStatus() const
{
    const CardFace *face = selectedFace();
    return face && showsStatusTile(face->card);
}

bool VirtualCardController::detailsLoading() const
{
    const CardFace *face = selectedFace();
    // No selected card counts as still loading, so the page does not show details before there is
    // a card for them.
    return !face || face->detailsLoading;
}

bool VirtualCardController::unblocked() const
{
    const CardFace *face = selectedFace();
    return face && face->unblocked;
}

void VirtualCardController::setPageState(int state, const QString &error)
{
    if (m_pageState == state && m_errorText == error)
        return;
    m_pageState = state;
    m_errorText = error;
    Q_EMIT pageStateChanged();
}

void VirtualCardController::load()
{
    if (m_cards.count() > 0)
        return;
    runDetached(loadCards());
}

QCoro::Task<> VirtualCardController::loadCards()
{
    QPointer<VirtualCardController> self(this);
    if (m_pageState != PageState::Loading)
        setPageState(PageState::Loading);
    const CardList list = co_await fetchVirtualCards(m_ports.server);
    if (!self)
        co_return;
    const bool online = m_ports.server.isOnline();
    // No list means the request failed; an empty list means the customer has no cards. The two
    // lead to different page states.
    if (!list.cards) {
        // Offline, a failure leaves the page loading with the offline notice.
        if (online)
            setPageState(PageState::Error, list.error);
        co_return;
    }
    if (list.cards->isEmpty()) {
        if (online)
            setPageState(PageState::Empty);
        co_return;
    }
    // The cards go in before the state changes, so a page reacting to Success finds them there.
    m_cards.setCards(*list.cards);
    setPageState(PageState::Success);
    co_await m_ports.clock.sleep(InitialSelectionDelayMs);
    if (!self)
        co_return;
    co_await selectInitialCard();
}

QCoro::Task<> VirtualCardController::selectInitialCard()
{
    QPointer<VirtualCardController> self(this);
    const int row = selectionIndex(m_cards.cards(), m_selectedNumber);
    if (row < 0)
        co_return;
    const QString number = cardNumberText(m_cards.at(row)->card);
    // The details come first and the selection after, so the card has its status and balance when
    // the page turns to it.
    co_await loadCardDetails(number);
    if (!self)
        co_return;
    // The list may have changed during the wait, so the row found earlier is not reused.
    const int now = m_cards.rowOf(number);
    if (now < 0)
        co_return;
    select(now);
}

// Sets index, number and actions together and then announces them once. A row without a card, such
// as -1, clears the number and builds the actions from an empty Card. It neither masks a revealed
// card nor loads details; callers see to that.
void VirtualCardController::select(int row)
{
    const CardFace *face = m_cards.at(row);
    m_selectedIndex = row;
    m_selectedNumber = face ? cardNumberText(face->card) : QString();
    const Card card = face ? face->card : Card();
    m_actions.setActions(cardActions(card), buildCardActions(card.functions));
    Q_EMIT selectionChanged();
}

void VirtualCardController::setSelectedIndex(int index)
{
    const CardFace *face = m_cards.at(index);
    // The row alone does not prove that nothing changed: after a removal the same row can hold
    // another card, so the number is compared too.
    if (index == m_selectedIndex && face && cardNumberText(face->card) == m_selectedNumber)
        return;
    // A card change masks the revealed one first.
    m_revealer->mask();
    if (!face) {
        // Without a card at the index just the index moves; the selected number and the actions
        // stay as they were.
        m_selectedIndex = index;
        Q_EMIT selectionChanged();
        return;
    }
    select(index);
    // The number is copied into the coroutine, so choosing another card does not redirect a load
    // already under way.
    runDetached(loadCardDetails(m_selectedNumber));
}

QCoro::Task<> VirtualCardController::loadCardDetails(QString cardNumber)
{
    QPointer<VirtualCardController> self(this);
    const int row = m_cards.rowOf(cardNumber);
    const CardFace *face = m_cards.at(row);
    if (!face)
        co_return;
    // A card with neither function has no details to ask for. Its loading flag is cleared here, or
    // detailsLoading() would stay true for it.
    if (!cardHasFunction(face->card, CardFunctions::status) && !cardHasFunction(face->card, CardFunctions::history)) {
        m_cards.update(row, [](CardFace &f) { f.detailsLoading = false; });
        Q_EMIT selectionChanged();
        co_return;
    }
    m_cards.update(row, [](CardFace &f) { f.detailsLoading = true; });
    const std::optional<Card> details = co_await fetchCardDetails(m_ports.server, cardNumber);
    if (!self)
        co_return;
    // Written into the card it was started for, wherever it stands now.
    m_cards.update(m_cards.rowOf(cardNumber), [&details](CardFace &f) {
        // A failed fetch counts as not unblocked, and the amount and transactions are cleared too,
        // so no old values are left beside it.
        f.unblocked = details && details->statusName.value_or(QString()) == QLatin1String("UNBLOCKED");
        f.card.amount = details ? details->amount : std::nullopt;
        f.card.transactions = details ? details->transactions : std::nullopt;
        // A revealed card keeps the balance text it shows; the new amount is then stored in the
        // card alone.
        if (f.hidden)
            f.balance = balanceText(f.card.amount);
        f.detailsLoading = false;
    });
    Q_EMIT selectionChanged();
}

void VirtualCardController::toggleReveal(int row)
{
    const CardFace *face = m_cards.at(row);
    if (!face)
        return;
    // Selecting comes before the toggle because setSelectedIndex() masks the revealed card; in the
    // other order the reveal would be undone at once.
    if (row != m_selectedIndex || cardNumberText(face->card) != m_selectedNumber)
        setSelectedIndex(row);
    m_revealer->toggle(row);
}

void VirtualCardController::setCardStatus(bool unblocked)
{
    if (!selectedFace())
        return;
    runDetached(changeStatus(unblocked));
}

QCoro::Task<> VirtualCardController::changeStatus(bool unblocked)
{
    QPointer<VirtualCardController> self(this);
    // Kept from before the wait: the customer may select another card meanwhile, and the reply
    // belongs to this one.
    const QString number = m_selectedNumber;
    m_ports.popups.showPleaseWait();
    const QJsonObject reply = co_await m_ports.server.send(QStringLiteral("PUT"), QStringLiteral("switch/vc/") + number,
                                                           cardStatusBody(unblocked), false);
    if (!self)
        co_return;
    // The code "0" means success. The card's flag changes here and not when the switch is tapped,
    // so a refusal has nothing to roll back.
    if (replyCode(reply) == QStringLiteral("0")) {
        m_ports.popups.closePopups(QVariant());
        m_cards.update(m_cards.rowOf(number), [unblocked](CardFace &f) { f.unblocked = unblocked; });
        Q_EMIT selectionChanged();
        co_return;
    }
    // The switch shows its old value again.
    Q_EMIT selectionChanged();
    co_await m_ports.popups.showErrorAlert(apiErrorMessage(ApiResponse::fromJson(reply)));
}

void VirtualCardController::runAction(int index)
{
    if (index < 0 || index >= m_actions.actions().size())
        return;
    const CardAction &action = m_actions.actions().at(index);
    // An action without a route does nothing when tapped.
    if (!action.route.isEmpty())
        m_ports.navigator.open(action.route, action.query);
}

void VirtualCardController::confirmDeleteCard(int row)
{
    const CardFace *face = m_cards.at(row);
    // Checked here as well as in cardsEvent(), which removes a card just when it has this
    // function.
    if (!face || !cardHasFunction(face->card, CardFunctions::delete_))
        return;
    runDetached(deleteCard(cardNumberText(face->card)));
}

QCoro::Task<> VirtualCardController::deleteCard(QString cardNumber)
{
    QPointer<VirtualCardController> self(this);
    AlertOptions options;
    options.closeText = QStringLiteral("Close");
    options.confirmText = QStringLiteral("Confirm");
    // Confirm answers true, and this is how the code below tells it from a dialog that was merely
    // closed.
    options.onConfirm = []() -> QCoro::Task<QVariant> { co_return QVariant(true); };
    const QVariant answer = co_await m_ports.popups.showErrorAlert(QStringLiteral("Are you sure you want to delete?"),
                                                                   std::move(options));
    if (!self || !answer.toBool())
        co_return;
    co_await m_ports.clock.sleep(DeleteDelayMs);
    if (!self)
        co_return;
    m_ports.popups.showPleaseWait();
    const QJsonObject reply =
        co_await m_ports.server.send(QStringLiteral("DELETE"), QStringLiteral("switch/vc/") + cardNumber, std::nullopt, false);
    if (!self)
        co_return;
    // A refused deletion leaves the list and the selection untouched; no event is sent.
    if (replyCode(reply) != QStringLiteral("0")) {
        co_await m_ports.popups.showErrorAlert(apiErrorMessage(ApiResponse::fromJson(reply)));
        co_return;
    }
    m_ports.popups.closePopups(QVariant());
    // The deleted card is the selected one: make it so, the event removes it.
    const int row = m_cards.rowOf(cardNumber);
    if (row >= 0 && row != m_selectedIndex) {
        m_revealer->mask();
        select(row);
    }
    // onRefreshEvent() answers this name with cardsEvent(), which works on the selected number.
    // That is why the selection had to be moved first.
    m_ports.events.broadcast(RefreshEvent(kEventName));
}

// Removes the selected card if it can be deleted, then chooses the next one and loads its details.
// The event names no card, so the sender must have selected the right one beforehand.
QCoro::Task<> VirtualCardController::cardsEvent()
{
    QPointer<VirtualCardController> self(this);
    const int row = m_cards.rowOf(m_selectedNumber);
    if (const CardFace *face = m_cards.at(row); face && cardHasFunction(face->card, CardFunctions::delete_)) {
        m_revealer->mask();
        m_cards.remove(row);
    }
    const QList<Card> cards = m_cards.cards();
    // The old number may have just left the list; selectionIndex() then picks from the cards that
    // remain, and a negative result means there is none to select.
    const int next = selectionIndex(cards, m_selectedNumber);
    if (next < 0) {
        select(-1);
        setPageState(PageState::Empty);
        co_return;
    }
    const QString number = cardNumberText(cards.at(next));
    co_await loadCardDetails(number);
    if (!self)
        co_return;
    // If the card has gone during the wait the row is negative, and select() clears the selection.
    const int now = m_cards.rowOf(number);
    select(now);
    setPageState(m_cards.count() > 0 ? PageState::Success : PageState::Empty);
}

void VirtualCardController::showAddCardChoice()
{
    AlertOptions options;
    options.closeText = QStringLiteral("Close");
    options.content = QUrl(QStringLiteral("qrc:/Zivra/Cards/AddCardChoiceView.qml"));
    options.contentProperties = {{QStringLiteral("owner"), QVariant::fromValue<QObject *>(this)}};
    // The popups and options are passed as parameters and not captured: the lambda object is gone
    // after this statement, while parameters live on in the coroutine. The reference to the popups
    // must stay valid until the alert closes.
    runDetached([](Popups &popups, AlertOptions alert) -> QCoro::Task<> {
        co_await popups.showCustomAlert(std::move(alert), QUrl());
    }(m_ports.popups, std::move(options)));
}

void VirtualCardController::showAddCardDialog()
{
    runDetached(openAddCardDialog());
}

QCoro::Task<> VirtualCardController::openAddCardDialog()
{
    QPointer<VirtualCardController> self(this);
    m_ports.popups.showPleaseWait();
    const QList<BillerCategory> kinds = addCardKinds(co_await m_catalogue.fetchBillers());
    if (!self)
        co_return;
    if (kinds.isEmpty()) {
        // Nothing to add a card of: the overlay goes, the customer is told.
        m_ports.popups.closePopups(QVariant());
        co_await m_ports.popups.showErrorAlert(QStringLiteral("No data available right now!"));
        co_return;
    }
    // The form is filled before the dialog opens, since the view works on this same object.
    m_addCard.reset(kinds);
    AlertOptions options;
    options.closeText = QStringLiteral("Close");
    options.confirmText = QStringLiteral("Add");
    // "Add" checks the form first: the dialog stays while it is wrong.
    options.closeOnConfirm = false;
    // The dialog may still call this after the page has closed, so it holds the QPointer and not a
    // bare this.
    options.onConfirm = [self]() -> QCoro::Task<QVariant> {
        if (self)
            self->submitAddCard();
        co_return QVariant();
    };
    options.content = QUrl(QStringLiteral("qrc:/Zivra/Cards/AddCardView.qml"));
    options.contentProperties = {{QStringLiteral("form"), QVariant::fromValue<QObject *>(&m_addCard)}};
    co_await m_ports.popups.showCustomAlert(std::move(options), QUrl());
}

void VirtualCardController::submitAddCard()
{
    // kind() is dereferenced below without a check of its own, so a valid form is the precondition
    // for building the registration.
    if (!m_addCard.validate())
        return;
    runDetached(registerCard(
        cardRegistration(*m_addCard.kind(), m_addCard.name(), m_addCard.number(), m_ports.locale.today())));
}

QCoro::Task<> VirtualCardController::registerCard(BillerRegistration registration)
{
    QPointer<VirtualCardController> self(this);
    m_ports.popups.showPleaseWait();
    const ApiResponse reply = co_await m_catalogue.registerCard(std::move(registration));
    if (!self)
        co_return;
    if (!reply.isSuccess()) {
        co_await m_ports.popups.showErrorAlert(apiErrorMessage(reply));
        co_return;
    }
    m_ports.popups.closePopups(QVariant());
    // The list loads again with the new card.
    m_revealer->mask();
    // load() returns early while there are cards, so the list has to be emptied first. The
    // selected number stays, and selectInitialCard() passes it to selectionIndex() once the new
    // list is in.
    m_cards.setCards({});
    setPageState(PageState::Loading);
    load();
}

} // namespace zivra::cards
