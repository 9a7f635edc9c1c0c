#pragma once

#include "page_state.h"
#include "row_list_model.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QByteArrayList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace zivra {

// What one page fetch brings back. A transport or server failure is a result
// too: fetches never throw.
struct PageResult {
    bool ok = true;
    QString errorText;                   // the failure's message, already translated
    std::optional<QVariantList> records; // nullopt: the reply carried no list at all

    static PageResult withRecords(QVariantList records);
    static PageResult absent();
    static PageResult failure(QString errorText);
};

// Fetches the records [from, from + limit). It must not be a capturing lambda
// coroutine: the lambda object may be gone when the coroutine resumes. Use a
// plain function or member coroutine that takes its arguments by value.
using PageFetch = std::function<QCoro::Task<PageResult>(int from, int limit)>;

// Base of every paged list: fetches pages of records from an offset, keeps the
// page state its page renders, and exposes the shown items as a list model.
// Records are kept in the order they arrived; subclasses may arrange them into
// the shown items (for example into day groups) by overriding arrangeItems().
class PagedListController : public RowListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A paged list is created by its page's binding")

    Q_PROPERTY(zivra::PageState::Value pageState READ pageState NOTIFY pageStateChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged FINAL)
    Q_PROPERTY(int offset READ offset NOTIFY offsetChanged FINAL)
    Q_PROPERTY(int pageSize READ pageSize NOTIFY pageSizeChanged FINAL)
    Q_PROPERTY(bool networkStatus READ networkStatus WRITE setNetworkStatus NOTIFY networkStatusChanged FINAL)
    Q_PROPERTY(zivra::ListLoadStatus::Value refreshStatus READ refreshStatus NOTIFY refreshStatusChanged FINAL)
    Q_PROPERTY(zivra::ListLoadStatus::Value loadStatus READ loadStatus NOTIFY loadStatusChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged FINAL)
    Q_PROPERTY(int recordCount READ recordCount NOTIFY countChanged FINAL)

public:
    static constexpr int DefaultPageSize = 20;

    enum Role {
        ItemRole = Qt::UserRole + 1, // the whole item
        FirstKeyRole,                // then one role per key given to setItemRoles()
    };
    Q_ENUM(Role)

    explicit PagedListController(QObject *parent = nullptr);
    ~PagedListController() override;

    void setFetch(PageFetch fetch);

    // Whether a failed fetch shows the error state with its text. When off, a
    // failure reads as a page without records (the offline rule still holds).
    void setShowsErrors(bool shows);
    bool showsErrors() const { return m_showsErrors; }

    // Map keys of the items that become named roles, in role order.
    void setItemRoles(const QByteArrayList &keys);

    PageState::Value pageState() const { return m_pageState; }
    QString errorText() const { return m_errorText; }
    int offset() const { return m_offset; }
    int pageSize() const { return m_pageSize; }
    bool networkStatus() const { return m_networkStatus; }
    void setNetworkStatus(bool online);
    ListLoadStatus::Value refreshStatus() const { return m_refreshStatus; }
    ListLoadStatus::Value loadStatus() const { return m_loadStatus; }
    bool busy() const { return m_inFlight; }
    int recordCount() const { return int(m_records.size()); }

    const QVariantList &records() const { return m_records; }
    const QVariantList &items() const { return m_items; }

    // from = 0 replaces the list, any other offset appends to it. showLoading
    // drops the items from view (state loading); otherwise they stay visible.
    // A load from offset 0 supersedes any load in flight; a further page is
    // not requested while another load runs, so no page arrives twice.
    Q_INVOKABLE void loadPage(int from = 0, int limit = DefaultPageSize, bool showLoading = false);
    Q_INVOKABLE void reload();      // full reload with the loading placeholder
    Q_INVOKABLE void refresh();     // pull-down refresh: items stay visible
    Q_INVOKABLE void loadMore();    // the next page after the records held
    Q_INVOKABLE void loadIfEmpty(); // the "Try again" of the loading placeholder

    // Drops whatever is in flight; called when the page closes.
    Q_INVOKABLE void close();

    // Changes records held in place (the server reported one anew):
    // `change` gets each record and says whether it changed it; the items
    // are arranged again and the changed rows redrawn.
    void changeRecords(const std::function<bool(QVariant &record)> &change);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void pageStateChanged();
    void errorTextChanged();
    void offsetChanged();
    void pageSizeChanged();
    void networkStatusChanged();
    void refreshStatusChanged();
    void loadStatusChanged();
    void busyChanged();
    // A further page failed while the items stay on screen.
    void loadMoreFailed(const QString &errorText);

protected:
    // Turns the records held, in arrival order, into the shown items.
    virtual QVariantList arrangeItems(const QVariantList &records) const;
    // The offset loadMore() asks for: the records held, unless a list pages
    // by something else.
    virtual int nextOffset() const { return recordCount(); }

    // Publishes freshly built items: while offline an empty list changes
    // nothing; a non-empty list is shown; online, an empty list gives the
    // empty state and the previous items stay stored.
    void showLoadedItems(const QVariantList &records, const QVariantList &items);

    void setPageState(PageState::Value state);

private:
    QCoro::Task<> runFetch(quint64 generation, int from, int limit);
    void applyResult(int from, PageResult result);
    void finishWithoutPublishing();
    void setErrorText(const QString &text);
    void setRefreshStatus(ListLoadStatus::Value status);
    void setLoadStatus(ListLoadStatus::Value status);
    void setInFlight(bool inFlight);
    void replaceItems(QVariantList records, QVariantList items);

    PageFetch m_fetch;
    QVariantList m_records;
    QVariantList m_items;
    QByteArrayList m_roleKeys;
    PageState::Value m_pageState = PageState::Loading;
    PageState::Value m_stateBeforeLoad = PageState::Loading;
    QString m_errorText;
    int m_offset = 0;
    int m_pageSize = DefaultPageSize;
    ListLoadStatus::Value m_refreshStatus = ListLoadStatus::Idle;
    ListLoadStatus::Value m_loadStatus = ListLoadStatus::Idle;
    quint64 m_generation = 0;
    bool m_networkStatus = true;
    bool m_inFlight = false;
    bool m_showsErrors = true;
};

} // namespace zivra
