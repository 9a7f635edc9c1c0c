/*
 * Loads one card's transactions for an optional period and shows them grouped by day. Start,
 * filter reset, retry and a newly applied period all lead to the same load, which reads its dates
 * from m_period and numbers itself so that overlapping loads cannot overwrite each other. The
 * period dialog gives way to the date picker and is opened again when the picker closes.
 */
#include "card_transactions_controller.h"

#include "card_detached.h"
#include "card_requests.h"
#include "card_rules.h"

#include "ports.h"

#include <QPointer>

namespace zivra::cards {

CardTransactionsController::CardTransactionsController(CardPorts ports, const QString &cardNumber, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
    , m_rows(ports.locale, this)
    , m_period(this)
{
    // A text with letters, an empty one or one beyond 64 bits fails the conversion and leaves
    // m_number unset.
    bool whole = false;
    const qint64 number = cardNumber.toLongLong(&whole);
    if (whole)
        m_number = number;
    connect(&m_period, &StatementPeriod::pickRequested, this, &CardTransactionsController::pickPeriodDate);
}

void CardTransactionsController::onStart()
{
    // Clearing the period and loading are one step, so the first load asks for no dates.
    resetCardTransactionFilter();
    BaseController::onStart();
}

void CardTransactionsController::reload()
{
    reloadCardTransactionsIfEmpty();
}

void CardTransactionsController::setPageState(int state, const QString &error)
{
    // The error text is compared too, so a second failure with another message still reaches the
    // page.
    if (m_pageState == state && m_errorText == error)
        return;
    m_pageState = state;
    m_errorText = error;
    Q_EMIT pageStateChanged();
}

void CardTransactionsController::resetCardTransactionFilter()
{
    m_period.clear();
    runDetached(loadVirtualCardTransactions());
}

void CardTransactionsController::reloadCardTransactionsIfEmpty()
{
    // Unlike a reset, this keeps the chosen period.
    if (m_rows.groups().isEmpty())
        runDetached(loadVirtualCardTransactions());
}

QCoro::Task<> CardTransactionsController::loadVirtualCardTransactions()
{
    QPointer<CardTransactionsController> self(this);
    // Each load takes the next number. If load 1 is still waiting when a new period starts load 2,
    // m_run is 2, and the reply to load 1 finds 1 != 2 and is dropped.
    const quint64 run = ++m_run;
    setPageState(PageState::Loading);
    const CardTransactions loaded =
        co_await fetchCardTransactions(m_ports.server, m_number, m_period.from(), m_period.to());
    // Only the latest load publishes.
    if (!self || run != m_run)
        co_return;
    const bool online = m_ports.server.isOnline();
    // A failure is shown as an error only while online; offline, the page stays in the loading
    // state set above.
    if (!loaded.transactions) {
        if (online)
            setPageState(PageState::Error, loaded.error);
        co_return;
    }
    const QList<DayGroup> groups = groupByDay(*loaded.transactions, m_ports.locale.today());
    if (groups.isEmpty()) {
        if (online)
            setPageState(PageState::Empty);
        co_return;
    }
    m_rows.setGroups(groups);
    setPageState(PageState::Success);
}

void CardTransactionsController::showStatementPeriodDialog()
{
    runDetached(openPeriodDialog());
}

QCoro::Task<> CardTransactionsController::openPeriodDialog()
{
    QPointer<CardTransactionsController> self(this);
    AlertOptions options;
    options.closeText = QStringLiteral("Close");
    options.confirmText = QStringLiteral("Send");
    // The dialog must not close by itself on "Send": applyStatementPeriod closes it once the
    // fields are valid.
    options.closeOnConfirm = false;
    options.onConfirm = [self]() -> QCoro::Task<QVariant> {
        if (self)
            self->applyStatementPeriod();
        co_return QVariant();
    };
    options.content = QUrl(QStringLiteral("qrc:/Zivra/Cards/StatementPeriodView.qml"));
    options.contentProperties = {{QStringLiteral("period"), QVariant::fromValue<QObject *>(&m_period)},
                                 {QStringLiteral("title"), QStringLiteral("Statement period")}};
    co_await m_ports.popups.showCustomAlert(std::move(options), QUrl());
}

// The dialog is closed before the page is asked for a picker, and datePickerClosed brings it back.
void CardTransactionsController::pickPeriodDate(const QString &field)
{
    const QDate today = m_ports.locale.today();
    m_ports.popups.closePopups(QVariant());
    Q_EMIT datePickRequested(field, m_period.initialDay(field, today), StatementPeriod::firstDay(today), today);
}

void CardTransactionsController::setPickedDate(const QString &field, const QDate &day)
{
    m_period.setPicked(field, day);
}

void CardTransactionsController::datePickerClosed()
{
    showStatementPeriodDialog();
}

void CardTransactionsController::applyStatementPeriod()
{
    // An invalid period leaves the dialog open and the shown history untouched.
    if (!m_period.validate())
        return;
    m_ports.popups.closePopups(QVariant());
    runDetached(loadVirtualCardTransactions());
}

} // namespace zivra::cards
