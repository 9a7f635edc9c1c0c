#pragma once

// The financing orders page: the customer's orders, newest first.

#include "financing_order_list_model.h"

#include "page_state.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace zivra::loans {

class FinancingServer;

class FinancingOrdersController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route")
    Q_PROPERTY(zivra::PageState::Value pageState READ pageState NOTIFY pageStateChanged FINAL)
    Q_PROPERTY(zivra::loans::FinancingOrderListModel *orders READ orders CONSTANT FINAL)

public:
    // The kit's page states, as PageStateView reads them.
    using PageState = zivra::PageState::Value;

    explicit FinancingOrdersController(FinancingServer &server, QObject *parent = nullptr);

    PageState pageState() const { return m_pageState; }
    FinancingOrderListModel *orders() { return &m_orders; }

    // Loads the orders; the page calls it when it opens.
    Q_INVOKABLE void load();
    // "Try again": loads only while nothing is shown.
    Q_INVOKABLE void retry();

signals:
    void pageStateChanged();

private:
    QCoro::Task<> loadOrders();
    void setPageState(PageState state);

    FinancingServer &m_server;
    FinancingOrderListModel m_orders;
    PageState m_pageState = PageState::Loading;
    bool m_loading = false;
};

} // namespace zivra::loans
