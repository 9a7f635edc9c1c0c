// The requests of the sharing, invoice and merchant pages, and the rules
// that pick their accounts. None raises.
#pragma once

#include "sharing_services.h"

#include "api_response.h"
#include "card_services.h"
#include "transaction_item.h"

#include <QJsonObject>

namespace zivra::cards {

// Which accounts a page offers.
enum class SharingAccounts {
    shareable, // "ACTIVE" and cash-out capable: shared as a payee
    invoicing, // "ACTIVE", cash, with the service "in": invoices and merchants
};
QList<Account> sharingAccounts(const QList<Account> &accounts, SharingAccounts kind);

// The customer's name as a shared payee carries it: first, middle and last
// name, the empty ones left out; none without a profile.
std::optional<QString> sharedAccountName(const std::optional<UserProfile> &profile);

// POST "switch/sharing" of one of the customer's accounts as a payee.
QJsonObject accountSharingBody(const QString &nickName, const std::optional<QString> &accountName,
                               const QString &accountNumber);

// POST "switch/invoice": the receiving account, the amount in its
// currency, the note and the purpose (left out when none).
QJsonObject invoiceBody(const AccountId &account, double amount, const QString &note,
                        const std::optional<QString> &purpose);

// The merchant payment's remarks: the note, else the default naming the
// merchant (its code when it has no name); at most 80 characters.
QString merchantRemarks(const QString &note, const QVariantMap &code);

// The merchant payment the flow posts to "payments/transfers/qrCode";
// `scanText` is the code as scanned, whose order the server gets back.
TransactionItem merchantPayment(const AccountId &from, double amount, const QString &remarks,
                                const QVariantMap &code, const std::optional<UserProfile> &profile,
                                const QString &scanText = {});

// The token of a "switch/sharing" or "switch/invoice" reply: the error text
// instead when refused, or when a success carries no "externalReferenceId"
// (a link without a token leads nowhere).
struct SharingToken
{
    QString token;
    QString error;
};
SharingToken readSharingToken(const ApiResponse &reply);

// Sends one of the bodies above (once: nothing is resent).
QCoro::Task<ApiResponse> postSharing(CardServer &server, QString path, QJsonObject body);

} // namespace zivra::cards
