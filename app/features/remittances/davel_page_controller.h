// "/app/davel": the Davel network's page with its Send, Receive and History
// tabs. It keeps the tabs' controllers, with their forms and list, until
// its route closes; the history starts the first time its tab shows.
#pragma once

#include "davel_receive_controller.h"
#include "davel_send_controller.h"
#include "remittance_services.h"

#include "base_controller.h"
#include "history_list_controller.h"

#include <QtQml/qqmlregistration.h>

namespace zivra::remittances {

class DavelPageController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route")
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex NOTIFY tabIndexChanged FINAL)
    Q_PROPERTY(zivra::remittances::PassSendController *send READ send CONSTANT FINAL)
    Q_PROPERTY(zivra::remittances::PassReceiveController *receive READ receive CONSTANT FINAL)
    Q_PROPERTY(zivra::PagedListController *history READ historyList CONSTANT FINAL)

public:
    explicit DavelPageController(RemittancePorts ports, QObject *parent = nullptr);
    ~DavelPageController() override;

    void onStart() override;
    void onClose() override;

    int tabIndex() const { return m_tabIndex; }
    void setTabIndex(int index);
    PassSendController *send() const { return m_send; }
    PassReceiveController *receive() const { return m_receive; }
    HistoryListController *history() const { return m_history; }
    PagedListController *historyList() const { return m_history; }

    // What a history card shows of its remittance.
    Q_INVOKABLE QVariantMap historyCard(const QVariant &record) const;
    Q_INVOKABLE void queryRemittance(const QVariant &record);
    Q_INVOKABLE void cancelRemittance(const QVariant &record);
    Q_INVOKABLE void showRemittanceReceipt(const QVariant &record);

    // The awaitable forms, for the tests.
    QCoro::Task<> query(PassTransfer remittance);
    QCoro::Task<> cancel(PassTransfer transaction);
    // Called 200 ms after the customer confirmed the cancellation.
    QCoro::Task<> deleteRemittance(PassTransfer transaction);

Q_SIGNALS:
    void tabIndexChanged();

private:
    QString tr(const QString &key) const;
    void startHistory();
    // The list reloaded from the start with as many records as it holds.
    void reloadAsMany();
    // The listed remittance with that id, collected.
    void markCollected(qint64 id);

    RemittancePorts m_ports;
    int m_tabIndex = 0;
    PassSendController *m_send;
    PassReceiveController *m_receive;
    HistoryListController *m_history;
    bool m_historyStarted = false;
};

} // namespace zivra::remittances
