/*
 * Runs the Orvo network's page by tying a send form to a history list and acting on the transfers
 * listed. A completed send broadcasts the history event and moves to the History tab, whose list
 * starts on its first showing. Records come from QML as variants and are unpacked before use.
 * Query and cancel are coroutines: after waiting they check through a QPointer that the page still
 * exists, then report to the customer and write the new status into the listed record. Cancelling
 * has two stages, a confirming alert and then the delete request.
 */
#include "orvo_page_controller.h"

#include "orvo_rules.h"

#include "flow_services.h"
#include "formatting.h"
#include "history_groups.h"
#include "popup_service.h"

#include <QPointer>
#include <qcoro/qcorotimer.h>

#include <chrono>

namespace zivra::remittances {

namespace {

// A variant holding something else would convert to a default-made transfer that looks like an
// empty but real one, so the type is asked first and callers get nothing instead.
std::optional<OrvoMoneyTransfer> transferOf(const QVariant &value)
{
    if (value.canConvert<OrvoMoneyTransfer>())
        return value.value<OrvoMoneyTransfer>();
    return std::nullopt;
}

} // namespace

OrvoMoneyPageController::OrvoMoneyPageController(RemittancePorts ports, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
{
    // The form's callback may be called once the page is gone, so it holds a guarded pointer
    // rather than a bare this.
    QPointer<OrvoMoneyPageController> self(this);
    m_send = new OrvoSendController(
        m_ports,
        [self] {
            if (!self)
                return;
            self->m_ports.events.broadcast(RefreshEvent(QString::fromLatin1(kOrvoHistoryEvent)));
            self->setTabIndex(1);
        },
        this);
    m_history = new HistoryListController(HistoryKind::OrvoMoney,
                                          [&history = m_ports.history](QString path, HistoryQuery query) {
                                              return history.request(std::move(path), std::move(query));
                                          },
                                          this);
}

OrvoMoneyPageController::~OrvoMoneyPageController() = default;

// The send form starts with the page, while the history list waits for startHistory, so a customer
// who just sends does not load it.
void OrvoMoneyPageController::onStart()
{
    BaseController::onStart();
    m_send->onStart();
}

void OrvoMoneyPageController::onClose()
{
    m_history->close();
    m_send->onClose();
    BaseController::onClose();
}

QString OrvoMoneyPageController::tr(const QString &key) const
{
    return m_ports.window.translate(key);
}

void OrvoMoneyPageController::setTabIndex(int index)
{
    if (m_tabIndex == index)
        return;
    m_tabIndex = index;
    // The index is already stored here, so code run by these calls reads the new tab. Going back
    // to Send Money closes an open search, which belongs to the history list.
    if (m_tabIndex == 1)
        startHistory();
    else if (m_searchOpen)
        setSearchOpen(false);
    Q_EMIT tabIndexChanged();
}

void OrvoMoneyPageController::startHistory()
{
    if (m_historyStarted)
        return;
    m_historyStarted = true;
    m_ports.history.start(m_history);
}

void OrvoMoneyPageController::setSearchOpen(bool open)
{
    if (m_searchOpen == open)
        return;
    m_searchOpen = open;
    m_history->setSearchOpen(open);
    Q_EMIT searchChanged();
}

QString OrvoMoneyPageController::searchText() const
{
    return m_history->searchText();
}

void OrvoMoneyPageController::setSearchText(const QString &text)
{
    if (m_history->searchText() == text)
        return;
    m_history->setSearchText(text);
    Q_EMIT searchChanged();
}

void OrvoMoneyPageController::searchHistory()
{
    m_history->loadPage(0, PagedListController::DefaultPageSize, true);
}

QVariantMap OrvoMoneyPageController::historyCard(const QVariant &record) const
{
    const std::optional<OrvoMoneyTransfer> transfer = transferOf(record);
    if (!transfer)
        return {};
    return orvoHistoryCard(*transfer, [this](const QString &key) { return tr(key); }, m_ports.window.languageCode());
}

QString OrvoMoneyPageController::dayTitle(const QDateTime &date) const
{
    return formatLongDate(date, m_ports.window.languageCode());
}

// The transfer is copied into the coroutine's own parameter, so the request can go on after this
// record reference has ended.
void OrvoMoneyPageController::queryTransfer(const QVariant &record)
{
    if (const std::optional<OrvoMoneyTransfer> transfer = transferOf(record))
        runDetached(query(*transfer));
}

void OrvoMoneyPageController::cancelTransfer(const QVariant &record)
{
    if (const std::optional<OrvoMoneyTransfer> transfer = transferOf(record))
        runDetached(cancel(*transfer));
}

void OrvoMoneyPageController::duplicateTransfer(const QVariant &record)
{
    const std::optional<OrvoMoneyTransfer> transfer = transferOf(record);
    if (!transfer)
        return;
    setTabIndex(0);
    m_send->duplicate(*transfer);
}

void OrvoMoneyPageController::showTransferReceipt(const QVariant &record)
{
    const std::optional<OrvoMoneyTransfer> transfer = transferOf(record);
    if (!transfer)
        return;
    // Without a reference there is no document to show.
    const std::optional<OrvoReceipt> shown = orvoReceipt(*transfer, [this](const QString &key) { return tr(key); });
    if (!shown)
        return;
    m_ports.receipts.show(shown->receipt, m_ports.api.address(QStringLiteral("switch/") + shown->documentPath), {});
}

// Changes just the status and the check flag of the matching record. That is enough for the card,
// whose badge and canQuery follow from them and the unchanged reference. An empty reference is
// turned away because unset references read as empty too, and those records would match it.
void OrvoMoneyPageController::takeStatus(const QString &refNo, const OrvoMoneyTransfer &answer)
{
    if (answer.status == OrvoMoneyStatus::NONE || refNo.isEmpty())
        return;
    m_history->changeRecords([&refNo, &answer](QVariant &value) {
        // The list holds variants by value, so the record is unpacked twice, changed and packed
        // again; editing the copies alone would leave the list as it was.
        HistoryRecord held = value.value<HistoryRecord>();
        OrvoMoneyTransfer listed = held.record.value<OrvoMoneyTransfer>();
        if (listed.refNo.value_or(QString()) != refNo)
            return false;
        listed.status = answer.status;
        listed.checkEnabled = answer.checkEnabled;
        held.record = QVariant::fromValue(listed);
        value = QVariant::fromValue(held);
        return true;
    });
}

QCoro::Task<> OrvoMoneyPageController::query(OrvoMoneyTransfer transfer)
{
    QPointer<OrvoMoneyPageController> self(this);
    m_ports.popups.showPleaseWait();
    const QString refNo = transfer.refNo.value_or(QString());
    const QString path = QStringLiteral("switch/orvomoney/query/") + flow::pathSegment(refNo);
    const QByteArray body = co_await m_ports.api.request(QStringLiteral("GET"), path, std::nullopt);
    if (!self)
        co_return;
    const ApiResponse reply = ApiResponse::parse(body);
    if (resultCode(reply) != QLatin1String("0")) {
        detachPopup(m_ports.popups.showErrorAlert(apiErrorMessage(reply), AlertOptions()));
        co_return;
    }
    const OrvoMoneyTransfer answer = OrvoMoneyTransfer::fromJson(reply.data.value_or(QJsonObject()));
    QString text = orvoStatusText(answer.status, [this](const QString &key) { return tr(key); });
    if (answer.status == OrvoMoneyStatus::NONE)
        text = apiErrorMessage(reply);
    // The dialog is not awaited, so the list takes the new status without waiting for the customer
    // to close it.
    detachPopup(m_ports.popups.showInfoDialog(text, InfoDialogOptions()));
    takeStatus(refNo, answer);
}

// Sends nothing itself: it shows the question, and the confirm handler passes its own copy of the
// transfer on to deleteTransfer.
QCoro::Task<> OrvoMoneyPageController::cancel(OrvoMoneyTransfer transfer)
{
    QPointer<OrvoMoneyPageController> self(this);
    AlertOptions alert;
    alert.confirmText = QStringLiteral("Confirm");
    alert.onConfirm = [self, transfer]() -> QCoro::Task<QVariant> {
        // The alert closes first; the request starts a moment later.
        if (self)
            runDetached(self->deleteTransfer(transfer));
        co_return QVariant();
    };
    co_await m_ports.popups.showErrorAlert(
        tr(QStringLiteral("The transfer will be cancelled and returned to your account without fees. The beneficiary will also "
                          "be notified that you have cancelled the transfer. Do you want to continue?")),
        alert);
}

QCoro::Task<> OrvoMoneyPageController::deleteTransfer(OrvoMoneyTransfer transfer)
{
    QPointer<OrvoMoneyPageController> self(this);
    co_await QCoro::sleepFor(std::chrono::milliseconds(200));
    // The page may have closed during the pause, and then no request is sent.
    if (!self)
        co_return;
    m_ports.popups.showPleaseWait();
    const QString refNo = transfer.refNo.value_or(QString());
    const QString path = QStringLiteral("switch/orvomoney/") + flow::pathSegment(refNo);
    const QByteArray body = co_await m_ports.api.request(QStringLiteral("DELETE"), path, std::nullopt);
    if (!self)
        co_return;
    const ApiResponse reply = ApiResponse::parse(body);
    if (resultCode(reply) != QLatin1String("0")) {
        detachPopup(m_ports.popups.showErrorAlert(apiErrorMessage(reply), AlertOptions()));
        co_return;
    }
    const OrvoMoneyTransfer answer = OrvoMoneyTransfer::fromJson(reply.data.value_or(QJsonObject()));
    // No dialog follows a successful cancellation; the popups close and the record's new status in
    // the list shows the outcome.
    m_ports.popups.closePopups(QVariant());
    takeStatus(refNo, answer);
}

} // namespace zivra::remittances
