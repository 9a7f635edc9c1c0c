/*
 * Loads a list page by page through a fetch coroutine supplied by the owner and publishes the
 * result as rows, a page state and separate refresh and footer statuses. The public load calls
 * funnel into loadPage(), which records the request, raises m_generation and starts runFetch();
 * the reply then goes through applyResult() to showLoadedItems() and replaceItems(). m_generation
 * ties a reply to its request, so a late one is dropped, and m_inFlight keeps further pages from
 * overlapping. setFetch() has to come before the first load, because without a fetch loadPage()
 * only logs a warning.
 */
#include "paged_list_controller.h"

#include "kit_logging.h"

#include <QtCore/QJsonObject>
#include <QtCore/QMetaProperty>
#include <QtCore/QPointer>

namespace zivra {

PageResult PageResult::withRecords(QVariantList records)
{
    PageResult result;
    result.records = std::move(records);
    return result;
}

// Leaves ok true with no list, which applyResult() handles like an empty page rather than a
// failure.
PageResult PageResult::absent()
{
    return {};
}

PageResult PageResult::failure(QString errorText)
{
    PageResult result;
    result.ok = false;
    result.errorText = std::move(errorText);
    return result;
}

PagedListController::PagedListController(QObject *parent)
    : RowListModel(parent)
{
}

PagedListController::~PagedListController() = default;

void PagedListController::setFetch(PageFetch fetch)
{
    m_fetch = std::move(fetch);
}

void PagedListController::setShowsErrors(bool shows)
{
    m_showsErrors = shows;
}

// A full reset is used because views read roleNames() again on a reset, which in-place row updates
// do not trigger.
void PagedListController::setItemRoles(const QByteArrayList &keys)
{
    beginResetModel();
    m_roleKeys = keys;
    endResetModel();
}

// The state starts as Loading before anything was requested, so the retry also asks for
// m_generation > 0: a list that has had no load yet is not fetched just because the connection
// appears.
void PagedListController::setNetworkStatus(bool online)
{
    if (m_networkStatus == online)
        return;
    m_networkStatus = online;
    Q_EMIT networkStatusChanged();
    // A load that ended offline left the loading placeholder up; once the
    // connection is back it would spin forever, so try again by itself.
    if (online && m_pageState == PageState::Loading && !m_inFlight && m_generation > 0 && m_fetch)
        loadPage(0, DefaultPageSize, true);
}

void PagedListController::loadPage(int from, int limit, bool showLoading)
{
    if (from < 0)
        from = 0;
    if (limit <= 0)
        limit = DefaultPageSize;
    // Only further pages give way to a running load. A load from 0 goes on, and the new generation
    // number makes the older reply stale.
    if (from > 0 && m_inFlight) {
        qCDebug(lcUi) << "further page skipped while a load runs";
        return;
    }
    if (!m_fetch) {
        qCWarning(lcUi) << "paged list has no fetch";
        return;
    }

    // Remembers the last settled state so finishWithoutPublishing() can return to it. When one
    // load supersedes another the state is already a loading one, and the earlier settled value is
    // kept.
    if (m_pageState != PageState::Loading && m_pageState != PageState::LoadingMore)
        m_stateBeforeLoad = m_pageState;
    if (showLoading)
        setPageState(PageState::Loading);
    else if (m_pageState != PageState::Loading)
        setPageState(PageState::LoadingMore);
    // A further page keeps the current error text; only a load that replaces the list clears it.
    if (from == 0)
        setErrorText({});

    if (m_offset != from) {
        m_offset = from;
        Q_EMIT offsetChanged();
    }
    if (m_pageSize != limit) {
        m_pageSize = limit;
        Q_EMIT pageSizeChanged();
    }

    // The busy flag is raised before the fetch starts because a QCoro task runs at once up to its
    // first suspension. A fetch that answers without suspending finishes inside runFetch(), and
    // setting the flag afterwards would leave the list busy for good.
    const quint64 generation = ++m_generation;
    setInFlight(true);
    runFetch(generation, from, limit);
}

// A larger page (a reload of as many records as were shown) is a one-off:
// every later load asks for the usual page again.
void PagedListController::reload()
{
    loadPage(0, DefaultPageSize, true);
}

void PagedListController::refresh()
{
    // Set before loading, since applyResult() recognises a refresh by this status being Loading
    // when a first page arrives.
    setRefreshStatus(ListLoadStatus::Loading);
    loadPage(0, DefaultPageSize, false);
}

void PagedListController::loadMore()
{
    // Checked here as well as in loadPage(), which would skip the request silently and leave the
    // footer status at Loading.
    if (m_inFlight)
        return;
    setLoadStatus(ListLoadStatus::Loading);
    // With 40 records held the default nextOffset() asks for records from 40 on; with none held
    // this becomes a first-page load.
    loadPage(nextOffset(), DefaultPageSize, false);
}

void PagedListController::loadIfEmpty()
{
    if (m_items.isEmpty())
        loadPage(0, DefaultPageSize, true);
}

// Works on a copy, so nothing visible moves until all records were offered to `change`. The page
// state is left alone.
void PagedListController::changeRecords(const std::function<bool(QVariant &record)> &change)
{
    QVariantList records = m_records;
    bool changed = false;
    for (QVariant &record : records)
        changed = change(record) || changed;
    if (!changed)
        return;
    const QVariantList items = arrangeItems(records);
    replaceItems(std::move(records), items);
}

// The fetch itself is not cancelled: raising the generation makes runFetch() discard its reply.
// Page state and items stay as they are, and a later load works normally.
void PagedListController::close()
{
    ++m_generation;
    setInFlight(false);
    setRefreshStatus(ListLoadStatus::Idle);
    setLoadStatus(ListLoadStatus::Idle);
}

QCoro::Task<> PagedListController::runFetch(quint64 generation, int from, int limit)
{
    // The controller may be destroyed while the coroutine is suspended, so `self` is tested before
    // any member is touched, m_generation included.
    QPointer<PagedListController> self(this);
    PageFetch fetch = m_fetch; // the frame keeps its own copy alive
    PageResult result = co_await fetch(from, limit);
    if (!self || generation != m_generation)
        co_return; // closed, destroyed or superseded by a newer load
    // Cleared before the result is applied, so a handler of the signals sent by applyResult() can
    // already ask for the next page.
    setInFlight(false);
    applyResult(from, std::move(result));
}

void PagedListController::applyResult(int from, PageResult result)
{
    // A failure counts as an error only online and with errors enabled. Otherwise it falls through
    // and is handled as a page without records.
    if (!result.ok && m_showsErrors && m_networkStatus) {
        if (from > 0) {
            setLoadStatus(ListLoadStatus::Failed);
            finishWithoutPublishing();
            Q_EMIT loadMoreFailed(result.errorText);
            return;
        }
        setErrorText(result.errorText);
        setLoadStatus(ListLoadStatus::Idle);
        if (m_refreshStatus == ListLoadStatus::Loading)
            setRefreshStatus(ListLoadStatus::Failed);
        setPageState(PageState::Error);
        return;
    }

    const QVariantList page = result.records.value_or(QVariantList{});
    if (from > 0) {
        // The new page is joined to the records held and the whole is arranged again, because a
        // group made by arrangeItems() may span the page border. 20 held plus 20 fetched gives 40
        // records to arrange.
        QVariantList combined = m_records;
        combined.append(page);
        const QVariantList arranged = arrangeItems(combined);
        setLoadStatus(page.isEmpty() ? ListLoadStatus::NoMoreData : ListLoadStatus::Completed);
        showLoadedItems(combined, arranged);
    } else {
        showLoadedItems(page, arrangeItems(page));
        if (m_refreshStatus == ListLoadStatus::Loading)
            setRefreshStatus(result.ok ? ListLoadStatus::Completed : ListLoadStatus::Failed);
        // A fresh first page also resets a footer that had reached NoMoreData.
        setLoadStatus(ListLoadStatus::Idle);
    }
    // Does nothing if showLoadedItems() has already moved the state on from LoadingMore.
    finishWithoutPublishing();
}

void PagedListController::finishWithoutPublishing()
{
    // Nothing was published (offline, or a failed further page): a refresh
    // or further page must not leave the page marked as loading more. The
    // loading placeholder stays up only while offline, where it offers
    // "Try again".
    if (m_pageState != PageState::LoadingMore)
        return;
    // No settled state was recorded before this load, so one is derived from the items on screen.
    if (m_stateBeforeLoad == PageState::Loading || m_stateBeforeLoad == PageState::LoadingMore)
        setPageState(m_items.isEmpty() ? PageState::Empty : PageState::Success);
    else
        setPageState(m_stateBeforeLoad);
}

QVariantList PagedListController::arrangeItems(const QVariantList &records) const
{
    return records;
}

void PagedListController::showLoadedItems(const QVariantList &records, const QVariantList &items)
{
    if (!m_networkStatus && items.isEmpty())
        return; // keep what is on screen while offline
    if (!items.isEmpty()) {
        replaceItems(records, items);
        setPageState(PageState::Success);
        return;
    }
    // Online and empty: the empty state; the previous items stay stored as
    // its value (a list view shows the empty text, not them).
    setPageState(PageState::Empty);
}

void PagedListController::replaceItems(QVariantList records, QVariantList items)
{
    // Update rows in place rather than resetting, so a list view keeps its
    // scroll position when a further page is appended.
    const qsizetype oldRecords = m_records.size();
    // Stored before the rows change, so a slot reacting to the row signals already reads the new
    // recordCount().
    m_records = std::move(records);
    // recordCount notifies through countChanged too, and records can grow while the rows keep
    // their number, as when new records join an existing group.
    if (!replaceRows(m_items, std::move(items)) && m_records.size() != oldRecords)
        Q_EMIT countChanged();
}

// Like the setters below, stores the value first and signals only a real change, so bindings are
// not evaluated again for nothing.
void PagedListController::setPageState(PageState::Value state)
{
    if (m_pageState == state)
        return;
    m_pageState = state;
    Q_EMIT pageStateChanged();
}

void PagedListController::setErrorText(const QString &text)
{
    if (m_errorText == text)
        return;
    m_errorText = text;
    Q_EMIT errorTextChanged();
}

void PagedListController::setRefreshStatus(ListLoadStatus::Value status)
{
    if (m_refreshStatus == status)
        return;
    m_refreshStatus = status;
    Q_EMIT refreshStatusChanged();
}

void PagedListController::setLoadStatus(ListLoadStatus::Value status)
{
    if (m_loadStatus == status)
        return;
    m_loadStatus = status;
    Q_EMIT loadStatusChanged();
}

void PagedListController::setInFlight(bool inFlight)
{
    if (m_inFlight == inFlight)
        return;
    m_inFlight = inFlight;
    Q_EMIT busyChanged();
}

int PagedListController::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant PagedListController::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QVariant &item = m_items.at(index.row());
    if (role == ItemRole)
        return item;
    // Maps the role back to its key: with keys {id, name}, FirstKeyRole + 1 gives index 1, name.
    // Built-in roles such as Qt::DisplayRole come out negative and yield an invalid value.
    const int keyIndex = role - FirstKeyRole;
    if (keyIndex < 0 || keyIndex >= m_roleKeys.size())
        return {};
    const QByteArray &key = m_roleKeys.at(keyIndex);
    if (item.metaType() == QMetaType::fromType<QVariantMap>())
        return item.toMap().value(QString::fromUtf8(key));
    if (item.metaType() == QMetaType::fromType<QJsonObject>())
        return item.toJsonObject().value(QString::fromUtf8(key)).toVariant();
    // Value types with Q_GADGET properties are read by name. QObject pointers have a meta-object
    // as well but are excluded, because readOnGadget() expects the address of the gadget itself.
    if (const QMetaObject *meta = item.metaType().metaObject()) {
        const int property = meta->indexOfProperty(key.constData());
        if (property >= 0 && !(item.metaType().flags() & QMetaType::PointerToQObject))
            return meta->property(property).readOnGadget(item.constData());
    }
    return {};
}

QHash<int, QByteArray> PagedListController::roleNames() const
{
    // The numbering must match the lookup in data(), where the role less FirstKeyRole is the index
    // into m_roleKeys.
    QHash<int, QByteArray> roles{{ItemRole, "item"}};
    for (int i = 0; i < m_roleKeys.size(); ++i)
        roles.insert(FirstKeyRole + i, m_roleKeys.at(i));
    return roles;
}

} // namespace zivra
