/*
 * Shows one card from the home's last reply with its services, and requests a statement for it.
 * Loading fills the face model and the service list together; a tapped service then either
 * navigates or opens the statement dialog. The dialog and the date picker take turns: asking for a
 * date closes the popup, and the picker's end opens the dialog again, while m_period keeps the
 * chosen days between the two. Sending validates the period, creates a wallet transaction and
 * confirms it by its id, and only a confirmed one is reported as sent.
 */
#include "card_services_controller.h"

#include "card_detached.h"
#include "card_requests.h"
#include "card_rules.h"

#include "api_response.h"
#include "clock.h"
#include "ports.h"

#include <QPointer>

namespace zivra::cards {

namespace {

QUrl periodView()
{
    return QUrl(QStringLiteral("qrc:/Zivra/Cards/StatementPeriodView.qml"));
}

} // namespace

CardServicesController::CardServicesController(CardPorts ports, HomeCards &home, QString cardNumber,
                                               std::unique_ptr<TickSource> ticks, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
    , m_home(home)
    , m_cardNumber(std::move(cardNumber))
    , m_card(this)
    , m_services(this)
    , m_period(this)
    , m_revealer(new CardRevealer(m_card, ports.server, QStringLiteral("CardServicesController"), std::move(ticks), this))
{
    connect(&m_period, &StatementPeriod::pickRequested, this, &CardServicesController::pickStatementDate);
}

void CardServicesController::onStart()
{
    BaseController::onStart();
    loadCardServices();
}

// The face is masked before the base class closes, so a revealed number does not outlast the page.
void CardServicesController::onClose()
{
    m_revealer->mask();
    BaseController::onClose();
}

void CardServicesController::onRefreshEvent(const RefreshEvent &event)
{
    // Both events retry the load only while no card is held. A page opened offline therefore fills
    // itself once the connection or the home's reply arrives, and a card already shown is left as
    // it is.
    if ((event.is(RefreshCode::NetworkBack) || event.is(RefreshCode::HomeLoaded)) && m_card.count() == 0)
        loadCardServices();
}

void CardServicesController::setPageState(int state)
{
    if (m_pageState == state)
        return;
    m_pageState = state;
    Q_EMIT pageStateChanged();
}

void CardServicesController::loadCardServices()
{
    if (!m_ports.server.isOnline())
        return; // the page stays loading with the offline notice
    const std::optional<QList<Card>> cards = m_home.lastCards();
    std::optional<Card> card = cards ? findCardByNumber(*cards, m_cardNumber) : std::nullopt;
    // No home reply, a number the list does not have and a card without a number all end in the
    // same empty state.
    if (!card || !card->cardNumber) {
        setPageState(PageState::Empty);
        return;
    }
    // Both models are filled before the state changes, so a view reacting to pageStateChanged
    // finds the card and its services in place.
    m_card.setCards({*card});
    m_services.setServices(cardServices(*card));
    setPageState(PageState::Success);
}

void CardServicesController::toggleReveal()
{
    m_revealer->toggle(0);
}

void CardServicesController::openService(int index)
{
    // The index comes from QML, and QList::at() requires one within the list.
    if (index < 0 || index >= m_services.services().size())
        return;
    const CardService &service = m_services.services().at(index);
    // The statement row is recognised by its tag before the route is looked at, because a row with
    // an empty route opens nothing.
    if (service.tag == QLatin1String("RequestStatement")) {
        showStatementDialog();
        return;
    }
    if (!service.route.isEmpty())
        m_ports.navigator.open(service.route, service.query);
}

void CardServicesController::showStatementDialog()
{
    runDetached(openStatementDialog());
}

QCoro::Task<> CardServicesController::openStatementDialog()
{
    // The dialog holds the confirm handler and may call it after the page is gone, hence the
    // guarded pointer instead of a captured this.
    QPointer<CardServicesController> self(this);
    AlertOptions options;
    options.closeText = QStringLiteral("Close");
    options.confirmText = QStringLiteral("Send");
    // "Send" checks the fields first: the dialog stays while one is empty.
    options.closeOnConfirm = false;
    options.onConfirm = [self]() -> QCoro::Task<QVariant> {
        if (self)
            self->sendStatement();
        co_return QVariant();
    };
    options.content = periodView();
    options.contentProperties = {{QStringLiteral("period"), QVariant::fromValue<QObject *>(&m_period)},
                                 {QStringLiteral("title"), QStringLiteral("Statement period")}};
    co_await m_ports.popups.showCustomAlert(std::move(options), QUrl());
}

// Closes the dialog first, then leaves the picking to the page through the signal, with days
// limited to the range from firstDay(today) to today. The page answers with setPickedDate and
// datePickerClosed.
void CardServicesController::pickStatementDate(const QString &field)
{
    const QDate today = m_ports.locale.today();
    m_ports.popups.closePopups(QVariant());
    Q_EMIT datePickRequested(field, m_period.initialDay(field, today), StatementPeriod::firstDay(today), today);
}

void CardServicesController::setPickedDate(const QString &field, const QDate &day)
{
    m_period.setPicked(field, day);
}

// Opens a fresh dialog over the same m_period, so the other field's day is still there, also when
// nothing was picked.
void CardServicesController::datePickerClosed()
{
    showStatementDialog();
}

void CardServicesController::sendStatement()
{
    if (!m_period.validate())
        return;
    runDetached(requestCardStatement());
}

QCoro::Task<> CardServicesController::requestCardStatement()
{
    QPointer<CardServicesController> self(this);
    const CardFace *face = m_card.at(0);
    // The dates are copied before the first co_await, so a later change to the fields cannot alter
    // the request under way. The check below also covers direct calls, as this method is public
    // and does not validate.
    const std::optional<QDate> from = m_period.from();
    const std::optional<QDate> to = m_period.to();
    if (!face || !from || !to)
        co_return;
    m_ports.popups.showPleaseWait();
    const QJsonObject created = co_await postWalletTransaction(m_ports.server, statementRequest(face->card, *from, *to));
    // The controller can be destroyed during any co_await here, so self is tested after each one
    // before a member is used.
    if (!self)
        co_return;
    const QString id = transactionIdOf(created);
    // Code "0" alone is not enough: without an id there is nothing to confirm.
    if (replyCode(created) != QStringLiteral("0") || id.isEmpty()) {
        co_await m_ports.clock.sleep(ResultDelayMs);
        if (!self)
            co_return;
        co_await m_ports.popups.showErrorAlert(apiErrorMessage(ApiResponse::fromJson(created)));
        co_return;
    }
    const QJsonObject confirmed = co_await patchWalletTransaction(m_ports.server, id);
    if (!self)
        co_return;
    co_await m_ports.clock.sleep(ResultDelayMs);
    if (!self)
        co_return;
    if (replyCode(confirmed) == QStringLiteral("0")) {
        SuccessDialogOptions success;
        success.message = QStringLiteral("Requested statement sent to email address linked with this virtual card");
        co_await m_ports.popups.showSuccessDialog(std::move(success));
        co_return;
    }
    co_await m_ports.popups.showErrorAlert(apiErrorMessage(ApiResponse::fromJson(confirmed)));
}

} // namespace zivra::cards
