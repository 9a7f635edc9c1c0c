/*
 * Holds the send, receive and history tabs of a remittance page and carries out the actions on a
 * history record. The send and receive forms report success through callbacks that announce the
 * change and switch to the history, which starts on its first showing. Records arrive as QVariant
 * and are unpacked first; a record of another type is ignored. Query and cancel run as detached
 * coroutines that check the controller still exists after each request, and they then update or
 * reload the list according to the server's result code.
 */
#include "davel_page_controller.h"

#include "davel_rules.h"

#include "flow_services.h"
#include "history_groups.h"

#include <QPointer>
#include <qcoro/qcorotimer.h>

#include <chrono>

namespace zivra::remittances {

namespace {

// Lets the record actions share one type check, with an empty result for anything that is not a
// PassTransfer.
std::optional<PassTransfer> remittanceOf(const QVariant &value)
{
    if (value.canConvert<PassTransfer>())
        return value.value<PassTransfer>();
    return std::nullopt;
}


} // namespace

DavelPageController::DavelPageController(RemittancePorts ports, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
{
    QPointer<DavelPageController> self(this);
    m_send = new PassSendController(
        m_ports,
        [self] {
            if (!self)
                return;
            self->m_ports.events.broadcast(RefreshEvent(QString::fromLatin1(kPassHistoryEvent)));
            self->setTabIndex(2);
        },
        this);
    m_receive = new PassReceiveController(
        m_ports,
        [self] {
            if (!self)
                return;
            // Receiving also reloads the home data, which the send callback above does not do.
            self->m_ports.flow.reloadHome();
            self->m_ports.events.broadcast(RefreshEvent(QString::fromLatin1(kPassHistoryEvent)));
            self->setTabIndex(2);
        },
        this);
    m_history = new HistoryListController(HistoryKind::Pass,
                                          [&history = m_ports.history](QString path, HistoryQuery query) {
                                              return history.request(std::move(path), std::move(query));
                                          },
                                          this);
}

DavelPageController::~DavelPageController() = default;

void DavelPageController::onStart()
{
    BaseController::onStart();
    m_send->onStart();
    m_receive->onStart();
}

void DavelPageController::onClose()
{
    // The list and both forms are closed before the base controller.
    m_history->close();
    m_send->onClose();
    m_receive->onClose();
    BaseController::onClose();
}

QString DavelPageController::tr(const QString &key) const
{
    return m_ports.window.translate(key);
}

void DavelPageController::setTabIndex(int index)
{
    if (m_tabIndex == index)
        return;
    m_tabIndex = index;
    // Both the customer's tap and the two success callbacks come through here, so either can be
    // what starts the history.
    if (m_tabIndex == 2)
        startHistory();
    Q_EMIT tabIndexChanged();
}

void DavelPageController::startHistory()
{
    if (m_historyStarted)
        return;
    // Set before the start, so that a second call returns early.
    m_historyStarted = true;
    m_ports.history.start(m_history);
}

QVariantMap DavelPageController::historyCard(const QVariant &record) const
{
    const std::optional<PassTransfer> remittance = remittanceOf(record);
    if (!remittance)
        return {};
    return passHistoryCard(*remittance, [this](const QString &key) { return tr(key); }, m_ports.window.languageCode());
}

void DavelPageController::queryRemittance(const QVariant &record)
{
    if (const std::optional<PassTransfer> remittance = remittanceOf(record))
        runDetached(query(*remittance));
}

void DavelPageController::cancelRemittance(const QVariant &record)
{
    const std::optional<PassTransfer> remittance = remittanceOf(record);
    if (!remittance)
        return;
    // The cancellation works on the record's current transaction, not on the record itself;
    // without one there is nothing to cancel.
    if (const std::optional<PassTransfer> transaction = currentTransaction(*remittance))
        runDetached(cancel(*transaction));
}

void DavelPageController::showRemittanceReceipt(const QVariant &record)
{
    const std::optional<PassTransfer> remittance = remittanceOf(record);
    if (!remittance)
        return;
    // Not every remittance yields a receipt, and then nothing opens.
    const std::optional<PassReceipt> shown = passReceipt(*remittance, [this](const QString &key) { return tr(key); });
    if (!shown)
        return;
    m_ports.receipts.show(shown->receipt, m_ports.api.address(QStringLiteral("switch/") + shown->documentPath), {});
}

// Asks for the first page in the size of the records now held, so a list of 45 comes back as up to
// 45 and the customer keeps their place.
void DavelPageController::reloadAsMany()
{
    // Without records the usual page is asked.
    m_history->loadPage(0, m_history->recordCount(), true);
}

void DavelPageController::markCollected(qint64 id)
{
    // The callback returns whether it changed the record. Both unpacked values are copies, so the
    // change has to be packed back in two stages: the remittance into the history record, then
    // that into the list's value.
    m_history->changeRecords([id](QVariant &value) {
        HistoryRecord held = value.value<HistoryRecord>();
        PassTransfer remittance = held.record.value<PassTransfer>();
        // Other remittances, and one already marked as received, are left unchanged.
        if (remittance.id != id || remittance.received == 1)
            return false;
        remittance.received = 1;
        held.record = QVariant::fromValue(remittance);
        value = QVariant::fromValue(held);
        return true;
    });
}

// The remittance is taken by value, because the coroutine runs on after queryRemittance() has
// returned and its local is gone.
QCoro::Task<> DavelPageController::query(PassTransfer remittance)
{
    QPointer<DavelPageController> self(this);
    m_ports.popups.showPleaseWait();
    // Built before the wait: a conditional's temporary inside the awaited
    // expression is not safe with this compiler.
    const QString id = remittance.id ? QString::number(*remittance.id) : QString();
    const QString path = QStringLiteral("switch/pass/send/query/") + flow::pathSegment(id);
    const QByteArray body = co_await m_ports.api.request(QStringLiteral("GET"), path, std::nullopt);
    if (!self)
        co_return;
    const ApiResponse reply = ApiResponse::parse(body);
    const QString code = resultCode(reply);
    // Two codes carry on: success and "not found". Any other ends with the error alert.
    if (code != QLatin1String("0") && code != QLatin1String(kDavelNotFound)) {
        detachPopup(m_ports.popups.showErrorAlert(apiErrorMessage(reply)));
        co_return;
    }
    // The network's answer, also "not found": its message is the news.
    const PassTransfer status = PassTransfer::fromJson(reply.data.value_or(QJsonObject()));
    const QString message = apiErrorMessage(reply);
    // A collected remittance is marked in the list directly, so no reload is needed.
    if (status.received == 1) {
        SuccessDialogOptions dialog;
        dialog.message = message;
        detachPopup(m_ports.popups.showSuccessDialog(dialog));
        if (remittance.id)
            markCollected(*remittance.id);
        co_return;
    }
    detachPopup(m_ports.popups.showInfoDialog(message, InfoDialogOptions()));
    // The list is reloaded if the answer asks for it, or if the remittance is uncollected and the
    // record held here has no current transaction with a tracking code. Otherwise the message
    // alone is enough.
    if (status.refresh == 1) {
        reloadAsMany();
    } else if (status.received == 0) {
        const std::optional<PassTransfer> current = currentTransaction(remittance);
        if (!current || !current->trackingCode)
            reloadAsMany();
    }
}

QCoro::Task<> DavelPageController::cancel(PassTransfer transaction)
{
    QPointer<DavelPageController> self(this);
    AlertOptions alert;
    alert.confirmText = QStringLiteral("Confirm");
    // The callback runs only on confirmation, so dismissing the alert sends nothing. It holds the
    // transaction by value and the controller by guarded pointer, as both must last until the
    // customer answers.
    alert.onConfirm = [self, transaction]() -> QCoro::Task<QVariant> {
        // The alert closes first; the request starts a moment later.
        if (self)
            runDetached(self->deleteRemittance(transaction));
        co_return QVariant();
    };
    co_await m_ports.popups.showErrorAlert(
        tr(QStringLiteral("Only the transfer amount will be refunded, excluding fees. The beneficiary will not be able to "
                          "collect it. Do you want to continue?")),
        alert);
}

QCoro::Task<> DavelPageController::deleteRemittance(PassTransfer transaction)
{
    QPointer<DavelPageController> self(this);
    // The wait lets the confirmation go before the wait popup appears. The page may close
    // meanwhile, so the pointer is checked before anything is shown or sent.
    co_await QCoro::sleepFor(std::chrono::milliseconds(200));
    if (!self)
        co_return;
    m_ports.popups.showPleaseWait();
    const QString id = transaction.id ? QString::number(*transaction.id) : QString();
    const QString path = QStringLiteral("switch/pass/send/") + flow::pathSegment(id);
    const QByteArray body = co_await m_ports.api.request(QStringLiteral("DELETE"), path, std::nullopt);
    if (!self)
        co_return;
    const ApiResponse reply = ApiResponse::parse(body);
    const QString code = resultCode(reply);
    if (code == QLatin1String("0")) {
        // The home data and the list are both reloaded after a cancellation, and then the popups
        // are closed.
        m_ports.flow.reloadHome();
        reloadAsMany();
        m_ports.popups.closePopups(QVariant());
        co_return;
    }
    detachPopup(m_ports.popups.showErrorAlert(apiErrorMessage(reply)));
    // Here "not found" is shown as an error, unlike in query(), but the list is still reloaded
    // because the server no longer matches the record shown.
    if (code == QLatin1String(kDavelNotFound))
        reloadAsMany();
}

} // namespace zivra::remittances
