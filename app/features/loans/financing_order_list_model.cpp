/*
 * Serves the financing orders to a view, one row per order and one role per text or colour shown.
 * Each role reads the stored record and leaves the wording, currency and amount format to the
 * shared order rules, so absent fields still give a value to show. The whole list is replaced at
 * once, inside a model reset.
 */
#include "financing_order_list_model.h"

#include "financing_order_rules.h"
#include "loan_records.h"

namespace zivra::loans {

int FinancingOrderListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_orders.size());
}

QVariant FinancingOrderListModel::data(const QModelIndex &index, int role) const
{
    // Also checks the row against rowCount, which keeps the at() below within the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FinancingOrder &o = m_orders.at(index.row());
    switch (role) {
    case OrderNoRole:
        return o.orderNo ? QString::number(*o.orderNo) : QString();
    case ProductNameRole:
        return o.productName.value_or(QString());
    case PaymentReasonRole:
        return o.paymentReason.value_or(QString());
    case DateTextRole:
        return financingOrderDateText(o.createDate);
    case StatusTextRole:
        return financingOrderStatusText(o.status);
    case StatusColorRole:
        return financingOrderStatusColor(o.status);
    case OrderAmountRole:
        return financingOrderAmountText(o.orderAmount);
    case ApprovedAmountRole: {
        std::optional<CurrencyAmount> approved = o.approvedAmount;
        if (!approved) {
            // Absent: 0 in the order's currency.
            approved = CurrencyAmount{};
            approved->currency = financingOrderCurrency(o.orderAmount);
        }
        return financingOrderAmountText(approved);
    }
    case CurrencyRole:
        // The approved amount is asked only when there is no order amount; without either, the
        // rule gives "YER".
        return financingOrderCurrency(o.orderAmount ? o.orderAmount : o.approvedAmount);
    default:
        return {};
    }
}

QHash<int, QByteArray> FinancingOrderListModel::roleNames() const
{
    return {
        {OrderNoRole, "orderNo"},
        {ProductNameRole, "productName"},
        {PaymentReasonRole, "paymentReason"},
        {DateTextRole, "dateText"},
        {StatusTextRole, "statusText"},
        {StatusColorRole, "statusColor"},
        {OrderAmountRole, "orderAmount"},
        {ApprovedAmountRole, "approvedAmount"},
        {CurrencyRole, "currency"},
    };
}

void FinancingOrderListModel::setOrders(QList<FinancingOrder> orders)
{
    // Sorted on the model's own copy before the reset begins, so views never see an unsorted list.
    sortLoanOrders(orders);
    beginResetModel();
    m_orders = std::move(orders);
    endResetModel();
}

} // namespace zivra::loans
