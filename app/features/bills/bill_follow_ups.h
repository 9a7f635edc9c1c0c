// What runs after a bill is paid: the review sheet's "keep as favourite"
// and, when the customer ticked "Add subscriber number to favorite list",
// the subscriber saved under a nick name. Both outlive the details page
// (they run while the flow's dialogs close), so they take only ports and
// values.
#pragma once

#include "bills_services.h"

#include "transaction_item.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace zivra::bills {

// The favourite entry of a paid bill: its account, amount, category,
// subscriber and note, named after the prepared payment.
TransactionItem favouriteOfBill(const TransactionItem &paid, const QString &preparedId,
                                const std::optional<QString> &category);

// Sends the favourite of a paid bill; the reply is not examined.
QCoro::Task<> postBillFavourite(BillPayments &payments, TransactionItem paid, QString preparedId,
                                std::optional<QString> category);

struct SubscriberSaving
{
    SubscriberServer &server;
    BillDialogs &dialogs;
    Popups &popups;
    BillsSession &session;
};

// "Favorite details" asks the nick name; a name given registers the paid
// subscriber. The server's "already registered" passes silently.
QCoro::Task<> saveSubscriberAfterPayment(SubscriberSaving ports, TransactionItem paid,
                                         std::optional<QString> category);

} // namespace zivra::bills
