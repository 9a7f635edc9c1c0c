#pragma once

// "/app/requests" and "/app/requests/:type": the "Request" tab's form and
// the "History" tab's earlier requests; a successful request reloads the
// history and shows it.

#include "bank_request_controller.h"

#include "history_request.h"
#include "paged_list_controller.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace zivra {
class HistoryListController;
class RefreshEvents;
}

namespace zivra::loans {

// The history list's requests and its binding to the application.
class RequestHistory
{
public:
    virtual ~RequestHistory() = default;
    virtual QCoro::Task<HistoryReply> request(QString path, HistoryQuery query) = 0;
    // Starts the list, bound to the application's refresh events.
    virtual void start(HistoryListController *list) = 0;
};

struct BankRequestsPorts
{
    BankRequestPorts form;
    RequestHistory &history;
    RefreshEvents &events;
};

class BankRequestsPageController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route")
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex NOTIFY tabIndexChanged FINAL)
    Q_PROPERTY(zivra::loans::BankRequestController *form READ form CONSTANT FINAL)
    // Starts loading the first time the History tab opens.
    Q_PROPERTY(zivra::PagedListController *history READ historyList CONSTANT FINAL)

public:
    // routeType: the route's "type" parameter, empty when none.
    BankRequestsPageController(BankRequestsPorts ports, const QString &routeType, QObject *parent = nullptr);
    ~BankRequestsPageController() override;

    int tabIndex() const { return m_tabIndex; }
    void setTabIndex(int index);
    BankRequestController *form() const { return m_form; }
    HistoryListController *history() const { return m_history; }
    PagedListController *historyList() const;

    // One history entry as the view shows it: status text and colour,
    // creation date, account label and number.
    Q_INVOKABLE QVariantMap requestRow(const QVariant &record) const;

    // After a successful request: the history reloads and shows.
    void showRequestHistory();

signals:
    void tabIndexChanged();

private:
    void startHistory();

    BankRequestsPorts m_ports;
    BankRequestController *m_form;
    HistoryListController *m_history;
    int m_tabIndex = 0;
    bool m_historyStarted = false;
};

} // namespace zivra::loans
