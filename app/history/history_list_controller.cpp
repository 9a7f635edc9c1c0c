/*
 * Drives one history list, from the request to the rows shown. The constructor hands the base
 * class a fetch that copies the current filters, sends the request and wraps each record read with
 * its date. arrangeItems turns the held records into day groups or bare records, and nextOffset
 * says where the next page begins. Filter setters store and signal but load nothing themselves.
 * start joins the event bus and fills an empty list; broadcasts then trigger reloads until close
 * or the destructor leaves the bus.
 */
#include "history_list_controller.h"

#include "history_logging.h"

namespace zivra {

namespace {
// Broadcast by the connectivity listener when the device is connected again.
constexpr int kConnectionRestored = 1006;
} // namespace

HistoryListController::HistoryListController(HistoryKind kind, HistoryRequest request, QObject *parent)
    : PagedListController(parent)
    , m_source(std::make_shared<const HistorySource>(historySource(kind)))
    , m_request(std::move(request))
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    // A failed request reads as a page without records: the page then shows
    // its empty state (or keeps what it shows while offline); only a source
    // whose refusals fail shows the error with "Try again".
    setShowsErrors(m_source->refusalFails);
    // The lambda is a plain function, not a coroutine: it passes source, request and filters by
    // value to the static fetch. A request in flight therefore keeps the filters it began with and
    // does not touch this object.
    setFetch([this](int from, int limit) { return fetch(m_source, m_request, m_filters, from, limit); });
}

HistoryListController::~HistoryListController()
{
    // Never leave a dangling listener on the bus.
    if (m_subscribed && m_link.unsubscribe)
        m_link.unsubscribe();
}

template <typename T>
void HistoryListController::updateFilter(T &field, const T &value)
{
    // Setting the same value again stays silent, so bindings are not woken for nothing.
    if (field == value)
        return;
    field = value;
    Q_EMIT filtersChanged();
}

void HistoryListController::setSearchText(const QString &text) { updateFilter(m_filters.searchText, text); }
void HistoryListController::setTransferType(const QString &type) { updateFilter(m_filters.transferType, type); }
void HistoryListController::setBankCode(const QString &code) { updateFilter(m_filters.bankCode, code); }
void HistoryListController::setService(const QString &service) { updateFilter(m_filters.service, service); }
void HistoryListController::setCurrencyId(const QString &currencyId) { updateFilter(m_filters.currencyId, currencyId); }
void HistoryListController::setAccount(const QString &account) { updateFilter(m_filters.account, account); }
void HistoryListController::setGroupTab(bool groupTab) { updateFilter(m_filters.groupTab, groupTab); }

void HistoryListController::setClock(Clock clock)
{
    // An empty function puts the system clock back, so arrangeItems can call m_clock without a
    // check.
    m_clock = clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); });
}

void HistoryListController::start(HistoryBusLink link)
{
    // A second start does not join twice. With no subscribe function the link is not kept and the
    // list stays unsubscribed, but the first page still loads.
    if (!m_subscribed && link.subscribe) {
        m_link = std::move(link);
        m_link.subscribe();
        m_subscribed = true;
        Q_EMIT subscribedChanged();
    }
    loadIfEmpty();
}

void HistoryListController::close()
{
    if (m_subscribed) {
        // Cleared before leaving the bus, so neither a second close nor the destructor
        // unsubscribes again.
        m_subscribed = false;
        if (m_link.unsubscribe)
            m_link.unsubscribe();
        Q_EMIT subscribedChanged();
    }
    PagedListController::close();
}

void HistoryListController::onAppEvent(const QVariant &event)
{
    // Text is compared with this list's own name and goes no further; other lists' names are
    // ignored. A code has to arrive as an int: the same number held as a double does nothing.
    if (event.typeId() == QMetaType::QString) {
        if (event.toString() == m_source->controllerName) {
            qCDebug(lcHistory) << "reload on broadcast" << m_source->controllerName;
            loadPage(0, DefaultPageSize, true);
        }
        return;
    }
    if (event.typeId() == QMetaType::Int && event.toInt() == kConnectionRestored)
        onConnectionRestored();
}

void HistoryListController::onConnectionRestored()
{
    // A list that could not load while offline tries again; one that shows
    // records keeps them.
    loadIfEmpty();
}

void HistoryListController::setSearchOpen(bool open)
{
    if (open)
        return;
    // The search is emptied before the reload, because the fetch copies the filters when it is
    // called.
    setSearchText(QString());
    loadPage(0, DefaultPageSize, true);
}

QList<HistoryRecord> HistoryListController::historyRecords() const
{
    QList<HistoryRecord> out;
    out.reserve(records().size());
    for (const QVariant &v : records())
        out.append(v.value<HistoryRecord>());
    return out;
}

QList<HistoryDayGroup> HistoryListController::dayGroups() const
{
    QList<HistoryDayGroup> out;
    for (const QVariant &v : items()) {
        // A flat list's items are bare records, so they fail this type check and the result stays
        // empty.
        if (v.metaType() == QMetaType::fromType<HistoryDayGroup>())
            out.append(v.value<HistoryDayGroup>());
    }
    return out;
}

QVariantList HistoryListController::arrangeItems(const QVariantList &records) const
{
    QList<HistoryRecord> held;
    held.reserve(records.size());
    for (const QVariant &v : records)
        held.append(v.value<HistoryRecord>());

    QVariantList out;
    // Flat is asked again on each arrangement, since it can depend on the filters. The bare record
    // goes out and its date is left behind.
    if (m_source->flat && m_source->flat(m_filters)) {
        for (const HistoryRecord &r : held)
            out.append(r.record);
        return out;
    }
    // The clock is read at each arrangement, so records without a date move to the new day after
    // midnight once the list is arranged again.
    for (const HistoryDayGroup &g : groupByDay(held, m_clock().date()))
        out.append(QVariant::fromValue(g));
    return out;
}

int HistoryListController::nextOffset() const
{
    // An empty function means this kind has no counting of its own, and the base class's offset
    // applies.
    const HistoryOffset offset = historyNextOffset(m_source->kind);
    if (!offset)
        return PagedListController::nextOffset();
    // The offset function expects the records themselves, so each is taken out of its
    // HistoryRecord first.
    QList<QVariant> held;
    for (const QVariant &v : records())
        held.append(v.value<HistoryRecord>().record);
    return offset(held);
}

QCoro::Task<PageResult> HistoryListController::fetch(std::shared_ptr<const HistorySource> source,
                                                     HistoryRequest request, HistoryFilters filters,
                                                     int from, int limit)
{
    // The whole list comes at once: a further page has nothing to add.
    if (!source->paged && from > 0)
        co_return PageResult::withRecords({});
    if (!request) {
        qCWarning(lcHistory) << "no request function for" << source->controllerName;
        co_return PageResult::failure(QString());
    }
    const HistoryReply reply = co_await request(source->path, source->query(filters, from, limit));
    const HistoryRead read = readHistoryReply(*source, reply.body);
    // Tested before the records, because a refusal carries no records either and would otherwise
    // lose its message in the next branch.
    if (read.failure) {
        qCInfo(lcHistory) << source->controllerName << "refused, status" << reply.statusCode;
        co_return PageResult::failure(*read.failure);
    }
    // An empty list is still a value and goes on as a page of zero records; a body of the wrong
    // shape ends here.
    if (!read.records) {
        qCInfo(lcHistory) << source->controllerName << "reply without records, status" << reply.statusCode;
        // A source whose refusals fail still shows a reply of another shape as empty.
        co_return source->refusalFails ? PageResult::absent() : PageResult::failure(QString());
    }
    QVariantList records;
    records.reserve(read.records->size());
    for (const HistoryRecord &r : *read.records)
        records.append(QVariant::fromValue(r));
    co_return PageResult::withRecords(std::move(records));
}

} // namespace zivra
