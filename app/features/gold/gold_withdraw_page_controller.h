// "/app/gold/withdraw/:account": the order form ("Withdraw") and the
// account's orders by day ("History"), each kept while the route lives.
#pragma once

#include "gold_services.h"
#include "gold_withdrawal_controller.h"

#include "base_controller.h"
#include "paged_list_controller.h"

#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace zivra {
class HistoryListController;
}

namespace zivra::gold {

class GoldWithdrawPageController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to its route")
    // 0 Withdraw, 1 History.
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex NOTIFY tabIndexChanged FINAL)
    Q_PROPERTY(zivra::gold::GoldWithdrawalController *form READ form CONSTANT FINAL)
    // The orders by day; it loads the first time History shows.
    Q_PROPERTY(zivra::PagedListController *history READ historyList CONSTANT FINAL)

public:
    GoldWithdrawPageController(GoldPorts ports, QString routeAccount, QObject *parent = nullptr);
    ~GoldWithdrawPageController() override;

    void onStart() override;
    void onClose() override;

    int tabIndex() const { return m_tabIndex; }
    void setTabIndex(int index);
    GoldWithdrawalController *form() const { return m_form; }
    HistoryListController *history() const { return m_history; }
    PagedListController *historyList() const;

    // What an order row shows: amount, currency, status, branch, reference.
    Q_INVOKABLE QVariantMap orderCard(const QVariant &order) const;
    Q_INVOKABLE void duplicateOrder(const QVariant &order);

Q_SIGNALS:
    void tabIndexChanged();

private:
    void startHistory();
    // After an order: History reloads and shows.
    void showHistoryAfterOrder();

    GoldPorts m_ports;
    GoldWithdrawalController *m_form;
    HistoryListController *m_history;
    bool m_historyStarted = false;
    int m_tabIndex = 0;
};

} // namespace zivra::gold
