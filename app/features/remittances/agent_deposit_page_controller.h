// "/app/agent/deposit": a deposit into a partner agent's customer account,
// with its Deposit and History tabs; the form and the list live until the
// route closes, the list starts the first time its tab shows.
#pragma once

#include "agent_deposit_form_controller.h"
#include "remittance_services.h"

#include "base_controller.h"
#include "history_list_controller.h"

#include <QtQml/qqmlregistration.h>

namespace zivra::remittances {

class AgentDepositPageController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route")
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex NOTIFY tabIndexChanged FINAL)
    Q_PROPERTY(zivra::remittances::AgentDepositFormController *form READ form CONSTANT FINAL)
    Q_PROPERTY(zivra::PagedListController *history READ historyList CONSTANT FINAL)

public:
    explicit AgentDepositPageController(RemittancePorts ports, QObject *parent = nullptr);
    ~AgentDepositPageController() override;

    void onStart() override;
    void onClose() override;

    int tabIndex() const { return m_tabIndex; }
    void setTabIndex(int index);
    AgentDepositFormController *form() const { return m_form; }
    HistoryListController *history() const { return m_history; }
    PagedListController *historyList() const { return m_history; }

    Q_INVOKABLE QVariantMap historyCard(const QVariant &record) const;
    Q_INVOKABLE QString dayTitle(const QDateTime &date) const;
    // A deposit without an external reference opens nothing.
    Q_INVOKABLE void showDepositReceipt(const QVariant &record);

Q_SIGNALS:
    void tabIndexChanged();

private:
    QString tr(const QString &key) const;

    RemittancePorts m_ports;
    int m_tabIndex = 0;
    AgentDepositFormController *m_form;
    HistoryListController *m_history;
    bool m_historyStarted = false;
};

} // namespace zivra::remittances
