// "/app/transfer/orvoMoney": the Orvo network's page with its Send Money
// and History tabs. It keeps the send form and the list until its route
// closes; the history starts the first time its tab shows. The title
// bar's search opens on the History tab.
#pragma once

#include "orvo_send_controller.h"
#include "remittance_services.h"

#include "base_controller.h"
#include "history_list_controller.h"

#include <QtQml/qqmlregistration.h>

namespace zivra::remittances {

class OrvoMoneyPageController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route")
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex NOTIFY tabIndexChanged FINAL)
    Q_PROPERTY(bool searchOpen READ searchOpen WRITE setSearchOpen NOTIFY searchChanged FINAL)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchChanged FINAL)
    Q_PROPERTY(zivra::remittances::OrvoSendController *send READ send CONSTANT FINAL)
    Q_PROPERTY(zivra::PagedListController *history READ historyList CONSTANT FINAL)

public:
    explicit OrvoMoneyPageController(RemittancePorts ports, QObject *parent = nullptr);
    ~OrvoMoneyPageController() override;

    void onStart() override;
    void onClose() override;

    int tabIndex() const { return m_tabIndex; }
    void setTabIndex(int index);
    bool searchOpen() const { return m_searchOpen; }
    // Opening or closing empties the search; closing reloads the first page.
    void setSearchOpen(bool open);
    QString searchText() const;
    void setSearchText(const QString &text);
    OrvoSendController *send() const { return m_send; }
    HistoryListController *history() const { return m_history; }
    PagedListController *historyList() const { return m_history; }

    Q_INVOKABLE QVariantMap historyCard(const QVariant &record) const;
    Q_INVOKABLE QString dayTitle(const QDateTime &date) const;
    // The search field's search button: the first page for the text.
    Q_INVOKABLE void searchHistory();
    Q_INVOKABLE void queryTransfer(const QVariant &record);
    Q_INVOKABLE void cancelTransfer(const QVariant &record);
    Q_INVOKABLE void duplicateTransfer(const QVariant &record);
    Q_INVOKABLE void showTransferReceipt(const QVariant &record);

    // The awaitable forms, for the tests.
    QCoro::Task<> query(OrvoMoneyTransfer transfer);
    QCoro::Task<> cancel(OrvoMoneyTransfer transfer);
    // Called 200 ms after the customer confirmed the cancellation.
    QCoro::Task<> deleteTransfer(OrvoMoneyTransfer transfer);

Q_SIGNALS:
    void tabIndexChanged();
    void searchChanged();

private:
    QString tr(const QString &key) const;
    void startHistory();
    // The listed transfer of that reference takes the answer's status.
    void takeStatus(const QString &refNo, const OrvoMoneyTransfer &answer);

    RemittancePorts m_ports;
    int m_tabIndex = 0;
    bool m_searchOpen = false;
    OrvoSendController *m_send;
    HistoryListController *m_history;
    bool m_historyStarted = false;
};

} // namespace zivra::remittances
