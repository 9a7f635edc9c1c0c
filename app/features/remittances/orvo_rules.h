// What the Orvo pages decide without a request: the accounts that send
// through the network, the quote request, the transfer built from a quote
// and the typed details, and what a history card and its receipt show.
#pragma once

#include "account.h"
#include "davel_rules.h"
#include "orvo_records.h"
#include "payment_responses.h"
#include "receipt.h"
#include "remittance.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace zivra::remittances {

inline constexpr auto kOrvoHistoryEvent = "OrvoMoneyHistoryController";
inline constexpr auto kOrvoProduct = "ACB_2_CASH";
inline constexpr auto kOrvoCountry = "YE";
inline constexpr auto kOrvoParty = "ORVM";

// Active cash accounts that offer the money network (either spelling).
QList<Account> orvoSendAccounts(const QList<Account> &accounts);

// The quote asked for `amount` (as typed) in the payout currency from the
// account: the amount is the paid-in one ("I") when both currencies are
// the same, else the paid-out one ("O"); the branch goes as country code.
OrvoQuoteRequest orvoQuoteRequest(const Account &account, const QString &payoutCurrency, const QString &amount,
                                  const QString &refNo);

// Whether a quote reply succeeded ("0"), and the text of its failure.
bool orvoQuoteSucceeded(const OrvoServiceResponse &quote);
QString orvoQuoteError(const OrvoServiceResponse &quote, const Translate &tr);

// The quote's blocks, read; none when absent or unreadable.
std::optional<OrvoPayinQuote> orvoPayin(const OrvoServiceResponse &quote);
std::optional<OrvoFieldVersions> orvoFields(const OrvoServiceResponse &quote);

// What the customer typed beside the quote.
struct OrvoTyped
{
    QString accountNumber;
    QString note;
    QString message;
    QList<Field> receiverFields; // the quote's, with the typed values
};

// The transfer the flow confirms.
OrvoMoneyTransfer orvoTransfer(const OrvoQuoteRequest &request, const OrvoServiceResponse &quote, const OrvoTyped &typed);

// The translation key of a status ("PAID"); empty for NONE.
QString orvoStatusKey(OrvoMoneyStatus status);

// Query and Cancel are offered while the network allows a check and the
// money is not paid out; they need the reference.
bool orvoCanQuery(const OrvoMoneyTransfer &transfer);

// A card: "badge", "badgeKind" ("paid" or "canceled"), "amount", "time",
// "receiverName", "receiverPhone", "reference", "canQuery".
QVariantMap orvoHistoryCard(const OrvoMoneyTransfer &transfer, const Translate &tr, const QString &languageCode);

// The receipt a card opens and its document path under the service prefix
// ("orvomoney/" + the reference); none without a reference.
struct OrvoReceipt
{
    Receipt receipt;
    QString documentPath;
};
std::optional<OrvoReceipt> orvoReceipt(const OrvoMoneyTransfer &transfer, const Translate &tr);

// The information dialog's text after a query; empty when the answer has
// no usable status (the caller shows the reply's own message then).
QString orvoStatusText(OrvoMoneyStatus status, const Translate &tr);

} // namespace zivra::remittances
