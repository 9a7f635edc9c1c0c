/*
 * Joins the request form and the history list behind a page with two tabs. The form gets a
 * callback for a successful request, which broadcasts a refresh carrying the history's name and
 * then switches to tab 1. The history list starts once, the first time that tab opens, through the
 * port that binds it to the same refresh events. For each row, a record is turned into a map of
 * translated texts and a colour.
 */
#include "bank_requests_page_controller.h"

#include "loans_services.h"

#include "date_text.h"
#include "history_groups.h"
#include "history_list_controller.h"
#include "ports.h"
#include "service_request.h"

#include <QPointer>

namespace zivra::loans {

namespace {

const QString kHistoryName = QStringLiteral("BankServicesHistoryController");

} // namespace

BankRequestsPageController::BankRequestsPageController(BankRequestsPorts ports, const QString &routeType,
                                                       QObject *parent)
    : QObject(parent)
    , m_ports(ports)
    , m_history(new HistoryListController(HistoryKind::BankServices,
                                          [&history = m_ports.history](QString path, HistoryQuery query) {
                                              // The capture refers to the history port's object
                                              // itself, so that object must outlive the list.
                                              return history.request(std::move(path), std::move(query));
                                          },
                                          this))
{
    // The form may call back after this page is gone; the guarded pointer then turns the call into
    // nothing.
    QPointer<BankRequestsPageController> self(this);
    m_form = new BankRequestController(
        m_ports.form,
        [self] {
            if (self)
                self->showRequestHistory();
        },
        this);
    m_form->applyRouteType(routeType);
    m_form->load();
}

BankRequestsPageController::~BankRequestsPageController()
{
    // Closed while this object's members are still whole; the list itself is deleted later, with
    // the other children.
    m_history->close();
}

PagedListController *BankRequestsPageController::historyList() const
{
    return m_history;
}

void BankRequestsPageController::setTabIndex(int index)
{
    if (index < 0 || index > 1 || index == m_tabIndex)
        return;
    m_tabIndex = index;
    if (m_tabIndex == 1)
        startHistory();
    emit tabIndexChanged();
}

void BankRequestsPageController::startHistory()
{
    if (m_historyStarted)
        return;
    // Set before the start, so a call that comes back here meanwhile cannot start the list twice.
    m_historyStarted = true;
    m_ports.history.start(m_history);
}

void BankRequestsPageController::showRequestHistory()
{
    // A list already shown reloads on its name; a new one loads at its start.
    m_ports.events.broadcast(RefreshEvent(kHistoryName));
    // With the history tab already open this returns early, and the broadcast alone does the work.
    setTabIndex(1);
}

QVariantMap BankRequestsPageController::requestRow(const QVariant &record) const
{
    QVariant v = record;
    // A row comes either wrapped in a HistoryRecord or as the bare request, so the wrapper is
    // taken off first.
    if (v.metaType() == QMetaType::fromType<HistoryRecord>())
        v = v.value<HistoryRecord>().record;
    const ServiceRequest request = v.value<ServiceRequest>();
    const LoansText &text = m_ports.form.text;
    const QString label = requestStatusLabel(request.status);
    return {
        {QStringLiteral("statusText"), sentenceCase(text.translate(label))},
        {QStringLiteral("statusColor"), requestStatusColor(label)},
        {QStringLiteral("dateLabel"), text.translate(QStringLiteral("Creation date")) + QLatin1Char(':')},
        {QStringLiteral("date"), request.creationDate ? formatDate(*request.creationDate) : QString()},
        {QStringLiteral("accountLabel"), text.translate(requestAccountLabel(request.status)) + QStringLiteral(":  ")},
        {QStringLiteral("account"), request.accountId ? request.accountId->value.value_or(QString()) : QString()},
    };
}

} // namespace zivra::loans
