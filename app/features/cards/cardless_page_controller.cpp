#include "cardless_page_controller.h"

#include "card_detached.h"

#include "formatting.h"
#include "history_list_controller.h"
#include "ports.h"

#include <QPointer>

namespace zivra::cards {

namespace {

const QString kCardlessHistoryEvent = QStringLiteral("CardLessHistoryController");

} // namespace

CardlessPageController::CardlessPageController(CardlessPorts ports, const QString &routeType, QObject *parent)
    : state::Controller(parent)
    , m_ports(ports)
{
    QPointer<CardlessPageController> self(this);
    m_form = new CardlessWithdrawalController(
        m_ports, routeType,
        [self] {
            if (!self)
                return;
            self->m_ports.card.events.broadcast(RefreshEvent(kCardlessHistoryEvent));
            self->setTabIndex(1);
        },
        this);
    m_history = new HistoryListController(HistoryKind::CardLess,
                                          [&history = m_ports.history](QString path, HistoryQuery query) {
                                              return history.request(std::move(path), std::move(query));
                                          },
                                          this);
    // The list asks for its own kind only: "self", "other", else every order.
    const std::optional<CardLessType> kind =
        cardLessTypeForDetails(routeType.isEmpty() ? std::nullopt : std::optional<QString>(routeType));
    m_history->setTransferType(kind ? cardLessTypeName(*kind) : QString());
}

CardlessPageController::~CardlessPageController() = default;

void CardlessPageController::onStart()
{
    m_form->onStart();
    runDetached(loadProfile());
}

void CardlessPageController::onClose()
{
    m_history->close();
    m_form->onClose();
}

QCoro::Task<> CardlessPageController::loadProfile()
{
    QPointer<CardlessPageController> self(this);
    const std::optional<UserProfile> profile = co_await m_ports.profile.profile();
    if (!self)
        co_return;
    m_profile = profile;
    Q_EMIT profileChanged();
}

PagedListController *CardlessPageController::historyList() const
{
    return m_history;
}

void CardlessPageController::setTabIndex(int index)
{
    if (index < 0 || index > 1 || m_tabIndex == index)
        return;
    m_tabIndex = index;
    if (m_tabIndex == 1 && !m_historyStarted) {
        m_historyStarted = true;
        m_ports.history.start(m_history);
    }
    Q_EMIT tabIndexChanged();
}

QVariantMap CardlessPageController::historyCard(const QVariant &record, bool revealed) const
{
    if (!record.canConvert<CardlessWithdrawal>())
        return {};
    return cardlessHistoryCard(record.value<CardlessWithdrawal>(), m_profile, revealed,
                               [this](const QString &key) { return m_ports.card.locale.translate(key); });
}

QString CardlessPageController::dayTitle(const QDateTime &date) const
{
    return formatLongDate(date, m_ports.card.locale.languageCode());
}

void CardlessPageController::duplicateCardlessOrder(const QVariant &record)
{
    if (!record.canConvert<CardlessWithdrawal>())
        return;
    setTabIndex(0);
    m_form->duplicate(record.value<CardlessWithdrawal>());
}

} // namespace zivra::cards
