// The card pages' rules: what a card face shows, masked or revealed, which
// operations a card offers and where they lead, and the bodies of the card
// requests.
#pragma once

#include "biller_category.h"
#include "card.h"
#include "receipt.h"
#include "currency.h"
#include "locator_records.h"
#include "transaction_item.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace zivra::cards {

// The result code of a reply's status ("0" on success); none when the
// reply carries no status. A failed transport has a code of its own.
std::optional<QString> replyCode(const QJsonObject &reply);
// A status code other than "0".
bool isRefused(const QJsonObject &reply);

// The "transactionId" of a created wallet transaction; empty when none.
QString transactionIdOf(const QJsonObject &reply);

// The card number as its decimal text; empty when the card has none.
QString cardNumberText(const Card &card);
// Groups of four characters separated by one space.
QString groupInFours(const QString &text);
// The number of a face: characters 4 to 12 masked while hidden, grouped.
QString faceNumber(const Card &card, bool hidden);
// The expiry "yyMM" shown as "yy/MM"; masked in full while hidden, empty
// when absent. A text of another form is shown as it came.
QString faceExpiry(const std::optional<QString> &expiry, bool hidden);
QString faceCvv(const std::optional<QString> &cvv, bool hidden);
// A card's balance: English grouping, no symbol; 0 decimals for "YER" or
// no amount, else 2. A missing amount counts as 0.
QString balanceText(const std::optional<CurrencyAmount> &amount);
// The balance after an inquiry: as above, "-- --" for a currency the
// built-in table does not know (a refused inquiry has none).
QString inquiredBalanceText(const CurrencyAmount &amount);
// The code shown beside the balance: "USD" when the card has no amount.
QString balanceCurrency(const std::optional<CurrencyAmount> &amount);

// One operation of the selected card in the actions bar.
struct CardAction
{
    QString tag;   // "create", "reload", "history"
    QString label; // a text key
    QString icon;  // code point
    bool mirrored = false;
    QString route; // empty: a tap opens nothing
    QVariantMap query;
};

// Create, reload and history in that order, each when the card offers it.
QList<CardAction> cardActions(const Card &card);
// Where a recharge of this number leads; empty for an unknown prefix.
QString rechargeRoute(const QString &cardNumber);
bool showsActionsBar(const Card &card);
bool showsStatusTile(const Card &card);

// One service row of the card services page.
struct CardService
{
    QString tag;
    QString title;       // a text key
    QString description; // a text key
    QString icon;
    QString route; // empty: nothing opens (or the statement dialog)
    QVariantMap query;
};

QList<CardService> cardServices(const Card &card);

// Request bodies.
QJsonObject balanceInquiryBody(const QString &cardNumber);
QJsonObject cardStatusBody(bool unblocked);
CardTransactionRequest statementRequest(const Card &card, const QDate &from, const QDate &to);
// "number" null when the route's number is no whole number; the days as
// "MMddyyyy", null when unset.
QJsonObject transactionsBody(const std::optional<qint64> &number, const std::optional<QDate> &from,
                             const std::optional<QDate> &to);
// The card's balance from an inquiry reply: 0 with no currency when
// refused (a status code other than "0").
CurrencyAmount inquiryAmount(const QJsonObject &reply);

// The card the list selects: the one with the held number, else the
// first; none when the list is empty.
int selectionIndex(const QList<Card> &cards, const QString &heldNumber);

// Card transactions, one group per day in the order the days first come;
// an undated transaction belongs to today.
struct DayGroup
{
    QDate date;
    QList<TransactionItem> entries;
};
QList<DayGroup> groupByDay(const QList<TransactionItem> &transactions, const QDate &today);
// Credit, or a deposit below zero.
bool isIncoming(const TransactionItem &transaction);
// Without sign; 0 decimals for "YER" (also no amount), 3 for any other.
QString transactionAmountText(const std::optional<CurrencyAmount> &amount);
QString transactionCurrency(const std::optional<CurrencyAmount> &amount);

// Adding a card the customer holds: the kinds of the biller catalogue that
// can be added ("MASTERCARD", "INTERNET_CARD", in catalogue order).
QList<BillerCategory> addCardKinds(const QList<BillerCategory> &catalogue);
// The card number's message for a kind (a text key and its %s0 value), or
// none when the number is fine: empty, the kind's length, its prefixes.
struct RuleMessage
{
    QString key;
    QString argument;
    bool operator==(const RuleMessage &) const = default;
};
std::optional<RuleMessage> addCardNumberError(const QString &number, const BillerCategory &kind);
// The registration that adds it: every key always written.
BillerRegistration cardRegistration(const BillerCategory &kind, const QString &name, const QString &number,
                                    const QDate &today);

// A cardless order's amount in an account's currency: required, a
// multiple of the step (1,000 for "YER", else 100), not zero, at most the
// maximum (30,000 "YER", 1,000 "SAR", 500 any other). The message's text
// key and the number after it; none when the amount is fine.
std::optional<RuleMessage> cardlessAmountError(const QString &text, const QString &currency);
qint64 cardlessStep(const QString &currency);
qint64 cardlessMaximum(const QString &currency);

} // namespace zivra::cards
