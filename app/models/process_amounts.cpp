/*
 * Builds trimmed-down bill-payment items and the total of a money-network remittance. Each
 * function works from its arguments alone and returns a fresh value, so a field that is not copied
 * keeps its default.
 */
#include "process_amounts.h"

#include "biller_tables.h"

#include <cmath>

namespace zivra {

TransactionItem billFavouriteItem(const TransactionItem &request, const QString &favouriteId)
{
    TransactionItem item;
    item.id = favouriteId;
    item.payeeId = favouriteId;
    item.debitAccountId = request.debitAccountId;
    item.amount = request.amount;
    item.relationshipNumber = request.relationshipNumber;
    item.remarks = request.remarks;
    item.billerCategory = billerCategoryOf(request.billerId);
    return item;
}

TransactionItem billReceiptItem(const TransactionItem &confirmed)
{
    TransactionItem item;
    item.debitAccountId = confirmed.debitAccountId;
    item.amount = confirmed.amount;
    item.billNumber = confirmed.billNumber;
    item.remarks = confirmed.remarks;
    return item;
}

CurrencyAmount moneyNetworkProcessAmount(const std::optional<QString> &payinAmount, const std::optional<double> &fee,
                                         const QString &payinCurrency)
{
    double payin = 0;
    if (payinAmount) {
        bool ok = false;
        const double v = payinAmount->trimmed().toDouble(&ok);
        if (ok && std::isfinite(v))
            payin = v;
    }
    CurrencyAmount total;
    total.amount = payin + (fee && std::isfinite(*fee) ? *fee : 0.0);
    total.currency = payinCurrency;
    return total;
}

} // namespace zivra
