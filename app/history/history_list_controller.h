#pragma once

#include "history_source.h"
#include "history_refresh.h"

#include "paged_list_controller.h"

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <memory>

namespace zivra {

// One member of the history family: pages of 20 records from an offset,
// shown grouped by day (or flat for the gift lists that are), reloaded from
// the first page when the event bus broadcasts its name.
class HistoryListController : public zivra::PagedListController
{
    Q_OBJECT
    Q_PROPERTY(QString controllerName READ controllerName CONSTANT FINAL)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY filtersChanged FINAL)
    Q_PROPERTY(QString transferType READ transferType WRITE setTransferType NOTIFY filtersChanged FINAL)
    Q_PROPERTY(QString bankCode READ bankCode WRITE setBankCode NOTIFY filtersChanged FINAL)
    Q_PROPERTY(QString service READ service WRITE setService NOTIFY filtersChanged FINAL)
    Q_PROPERTY(QString currencyId READ currencyId WRITE setCurrencyId NOTIFY filtersChanged FINAL)
    Q_PROPERTY(QString account READ account WRITE setAccount NOTIFY filtersChanged FINAL)
    Q_PROPERTY(bool groupTab READ groupTab WRITE setGroupTab NOTIFY filtersChanged FINAL)
    Q_PROPERTY(bool subscribed READ subscribed NOTIFY subscribedChanged FINAL)

public:
    using Clock = std::function<QDateTime()>;

    HistoryListController(HistoryKind kind, HistoryRequest request, QObject *parent = nullptr);
    ~HistoryListController() override;

    HistoryKind kind() const { return m_source->kind; }
    QString controllerName() const { return m_source->controllerName; }
    const HistoryFilters &filters() const { return m_filters; }

    QString searchText() const { return m_filters.searchText; }
    void setSearchText(const QString &text);
    QString transferType() const { return m_filters.transferType; }
    void setTransferType(const QString &type);
    QString bankCode() const { return m_filters.bankCode; }
    void setBankCode(const QString &code);
    QString service() const { return m_filters.service; }
    void setService(const QString &service);
    QString currencyId() const { return m_filters.currencyId; }
    void setCurrencyId(const QString &currencyId);
    QString account() const { return m_filters.account; }
    void setAccount(const QString &account);
    bool groupTab() const { return m_filters.groupTab; }
    void setGroupTab(bool groupTab);

    // "Today", for records without a date; tests give a fixed clock.
    void setClock(Clock clock);

    // The start hook: joins the bus and loads the first page when nothing
    // is shown yet.
    void start(HistoryBusLink link);
    // The close hook: leaves the bus and drops what is in flight.
    Q_INVOKABLE void close();
    bool subscribed() const { return m_subscribed; }

    // One broadcast of the bus: a controller's name (text) or a code (number).
    Q_INVOKABLE void onAppEvent(const QVariant &event);

    // The search field of the page was closed (false) or opened (true):
    // closing empties the search and reloads the first page.
    Q_INVOKABLE void setSearchOpen(bool open);

    // The records held, in arrival order, each as read from its reply.
    QList<HistoryRecord> historyRecords() const;
    // The shown day groups; empty for a flat list.
    QList<HistoryDayGroup> dayGroups() const;

Q_SIGNALS:
    void filtersChanged();
    void subscribedChanged();

protected:
    QVariantList arrangeItems(const QVariantList &records) const override;
    int nextOffset() const override;
    // Runs once per "connection restored" broadcast.
    virtual void onConnectionRestored();

private:
    static QCoro::Task<PageResult> fetch(std::shared_ptr<const HistorySource> source, HistoryRequest request,
                                         HistoryFilters filters, int from, int limit);
    template <typename T>
    void updateFilter(T &field, const T &value);

    std::shared_ptr<const HistorySource> m_source;
    HistoryRequest m_request;
    HistoryFilters m_filters;
    Clock m_clock;
    HistoryBusLink m_link;
    bool m_subscribed = false;
};

} // namespace zivra
