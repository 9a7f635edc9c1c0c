#pragma once

// Model-level pieces of the bill-payment and remittance processes: the item
// saved as a favourite, the receipt item and the amount a process reports.

#include "currency.h"
#include "transaction_item.h"

#include <QString>

#include <optional>

namespace zivra {

// The item saved when a bill payment becomes a favourite: id and payee id
// are the favourite's identifier, the category comes from the biller table.
TransactionItem billFavouriteItem(const TransactionItem &request, const QString &favouriteId);

// The item a confirmed bill payment's receipt is built from.
TransactionItem billReceiptItem(const TransactionItem &confirmed);

// A money-network remittance reports its pay-in amount (a text, 0 when
// absent or not a number) plus its fee (0 when absent), in the pay-in currency.
CurrencyAmount moneyNetworkProcessAmount(const std::optional<QString> &payinAmount, const std::optional<double> &fee,
                                         const QString &payinCurrency);

} // namespace zivra
