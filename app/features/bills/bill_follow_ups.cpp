/*
 * Coroutines that follow a paid bill: one posts a favourite built from the payment, the other asks
 * for a nick name and registers the subscriber. They copy the payment and its texts, but hold the
 * ports by reference, so the ports must outlive the last co_await.
 */
#include "bill_follow_ups.h"

#include "bill_requests.h"

#include "popup_service.h"
#include "ports.h"

#include <QCoro/QCoroTimer>

#include <chrono>

namespace zivra::bills {

// The prepared id serves as both id and payeeId; fields not copied here keep the defaults of
// TransactionItem.
TransactionItem favouriteOfBill(const TransactionItem &paid, const QString &preparedId,
                                const std::optional<QString> &category)
{
    TransactionItem favourite;
    favourite.debitAccountId = paid.debitAccountId;
    favourite.amount = paid.amount;
    favourite.billerCategory = category;
    favourite.relationshipNumber = paid.relationshipNumber;
    favourite.remarks = paid.remarks;
    favourite.id = preparedId;
    favourite.payeeId = preparedId;
    return favourite;
}

QCoro::Task<> postBillFavourite(BillPayments &payments, TransactionItem paid, QString preparedId,
                                std::optional<QString> category)
{
    co_await payments.postFavourite(favouriteOfBill(paid, preparedId, category));
}

QCoro::Task<> saveSubscriberAfterPayment(SubscriberSaving ports, TransactionItem paid, std::optional<QString> category)
{
    const QString name = co_await ports.dialogs.askNickName();
    // The dialog's close settles before the next overlay.
    co_await QCoro::sleepFor(std::chrono::milliseconds(100));
    // A closed dialog gives an empty name, and a name of blanks counts the same: nothing is
    // registered.
    if (name.trimmed().isEmpty())
        co_return;
    ports.popups.showPleaseWait();
    const ApiResponse reply = co_await ports.server.registerBiller(
        newRegistration(name.trimmed(), paid.relationshipNumber.value_or(QString()), paid.billerId.value_or(QString()),
                        category, ports.session.today()));
    // The wait popup goes before the reply is judged, so an error alert never opens on top of it.
    ports.popups.closePopups(QVariant());
    if (!registrationAccepted(reply))
        co_await ports.popups.showErrorAlert(apiErrorMessage(reply));
}

} // namespace zivra::bills
