// The server requests of payee groups and favourites. None raises: a failed
// transport comes back as its failure envelope, a list read as empty.
#pragma once

#include "api_response.h"
#include "payee.h"
#include "transaction_item.h"
#include "transfer_records.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zivra::payees {

struct PayeeGroupsReply
{
    ApiResponse reply;
    QList<PayeeGroup> groups; // "payeeGroups", empty when absent
};

// The path word of a payee's type ("null" for another or none).
QString payeeSegment(const Payee &payee);
// "payments/payeeGroup/<group>/payees/<segment>" (+ "/<payee id>").
QString payeePath(const QString &groupId, const Payee &payee, bool withId);

// --- readers of reply bodies (exposed for their tests) ---
QList<PayeeGroup> payeeGroupsFromBody(const QByteArray &body);
// The payee under "<segment>Payee" (an empty object when absent), its group
// id and type defaulting to the ones sent.
Payee createdPayeeFromBody(const QByteArray &body, const QString &segment, const QString &groupId,
                           const std::optional<QString> &sentType);
// The "payeeGroup" object's "groupId" of a group creation's reply.
std::optional<QString> createdGroupIdFromBody(const QByteArray &body);
QList<BillPaymentSubscription> favoritesFromBody(const QByteArray &body);
// A payment kept as a favourite: the item's JSON with its kind's code
// under "transctionType" (the server's spelling).
QJsonObject favouriteBody(const TransactionItem &item, TransactionTypes kind);

// --- the requests ---
QCoro::Task<PayeeGroupsReply> fetchPayeeGroups(std::optional<QString> type = std::nullopt);
// On success the new id travels in the status's reference number.
QCoro::Task<ApiResponse> createPayeeGroup(PayeeGroup group);
// Create, then confirm (or, for a domestic payee, read back the partner
// bank's account holder). The result's `payee` is the saved payee.
QCoro::Task<ApiResponse> addPayeeToGroup(QString groupId, Payee payee);
QCoro::Task<ApiResponse> confirmPayee(Payee payee);
QCoro::Task<ApiResponse> readDomesticPayee(Payee payee);
QCoro::Task<ApiResponse> deletePayeeRequest(Payee payee);

QCoro::Task<QList<BillPaymentSubscription>> fetchFavorites();
// Saves a paid item as a favourite; the reply is returned unexamined.
QCoro::Task<ApiResponse> postFavourite(TransactionItem item, TransactionTypes kind);
// The stored bill payment of a favourite ("payments/transfers/bill/<id>").
QCoro::Task<ApiResponse> fetchBillPayment(QString id);

} // namespace zivra::payees
