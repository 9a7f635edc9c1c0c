#pragma once

// The financing orders as the orders page lists them, newest first.

#include "financing.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace zivra::loans {

class FinancingOrderListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by FinancingOrdersController")

public:
    enum Role {
        OrderNoRole = Qt::UserRole + 1,
        ProductNameRole,
        PaymentReasonRole,
        DateTextRole,
        StatusTextRole, // a text key; empty for an unknown code
        StatusColorRole,
        OrderAmountRole,
        ApprovedAmountRole,
        CurrencyRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Sorts the orders, newest first, and shows them.
    void setOrders(QList<FinancingOrder> orders);
    const QList<FinancingOrder> &orders() const { return m_orders; }

private:
    QList<FinancingOrder> m_orders;
};

} // namespace zivra::loans
