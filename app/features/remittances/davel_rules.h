// What the Davel pages show of a remittance: its current transaction, its
// history card, its receipt, the texts of the server's answers.
#pragma once

#include "api_response.h"
#include "receipt.h"
#include "remittance.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace zivra::remittances {

using Translate = std::function<QString(const QString &)>;

// The server's code for a remittance the network does not know: a query
// treats it as an answer, a cancel reloads the list after it.
inline constexpr auto kDavelNotFound = "DIGX_SWITCH_DAVEL_NOT_FOUND_001";
inline constexpr auto kPassHistoryEvent = "PassHistoryController";

// The code of a reply's status message ("0" is success); empty without one.
QString resultCode(const ApiResponse &reply);

// The transaction a history entry is shown through: the first one of the
// remittance's own type; none when it has none of that type.
std::optional<PassTransfer> currentTransaction(const PassTransfer &remittance);

// The card of a history entry: "badge" and "badgeKind" ("received",
// "canceled" or ""), "tag" and "tagKind" ("claim" or ""), "reference",
// "amount", "time", the two labelled values ("firstLabel", "firstValue",
// "secondLabel", "secondValue"), "canQuery" (Query and Cancel shown) and
// "opensReceipt". An entry without a transaction of its own type shows the
// remittance itself, without Query and Cancel.
QVariantMap passHistoryCard(const PassTransfer &remittance, const Translate &tr, const QString &languageCode);

// The receipt a card opens, with its document path under the service
// prefix ("pass/" + the reference); none for a refund.
struct PassReceipt
{
    Receipt receipt;
    QString documentPath;
};
std::optional<PassReceipt> passReceipt(const PassTransfer &remittance, const Translate &tr);

// The lines under the success message of a receive or claim without a
// receipt: the server's title, the reference number when there is one,
// then the host reference ("Host Reference Number" always for a receive,
// only with an external reference for a claim).
QString successLines(const ApiResponse &reply, bool hostReferenceAlways, const Translate &tr);

// A number with English digit grouping and only the decimals it has:
// "10,000", "12.5".
QString groupedNumber(double value);

} // namespace zivra::remittances
