// The gifts feature's rules, free of views and requests: minimum amounts,
// the request and create bodies, the currency areas of a claim and its
// decision, the states and chips of the history cards, the send date's
// bounds and the sent history's paging.
#pragma once

#include "account.h"
#include "enumerations.h"
#include "gift.h"
#include "receipt.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zivra::gifts {

// The text with its first letter in capitals.
QString firstCapital(const QString &text);

// The smallest amount of one gift (or one receiver of a gift, or of a
// request) by its currency: "YER" 500, "SAR" 3, any other 1.
double minimumGiftAmount(const QString &currency);
// The smallest total of a gift to that many receivers (at least one).
double minimumGiftTotal(const QString &currency, int receivers);
// A number as plain text with at least one decimal ("1000.0", "12.5").
QString plainAmountText(double amount);

// The gift request posted: the record's JSON without its top-level nulls.
QJsonObject giftRequestBody(const GiftRequest &request);

// What the create request of a gift is made of.
struct GiftSendDraft
{
    std::optional<QString> groupId;
    AccountId debitAccount;
    std::optional<CurrencyAmount> amount;
    std::optional<QString> remarks;
    GiftType type = GiftType::other;
    // Only when the gift is sent later and a date was picked.
    std::optional<QDateTime> atDate;
    // Only when the gift answers a request.
    std::optional<QString> giftRequestId;
    GiftPayeeType payeeKind = GiftPayeeType::newPayee;
    QList<Payee> receivers;
};
QJsonObject giftCreateBody(const GiftSendDraft &draft);
// A receiver without an amount, or with 0, cannot be sent.
bool receiversHaveAmounts(const QList<Payee> &receivers);
// The sum of the receivers' amounts (a missing one counts 0).
double receiversTotal(const QList<Payee> &receivers);

// The entries of the amount drop-down: 1000, 2000, 3000 and 5000 for a rial
// account that answers no request, then the free entry (amount 0).
QList<CurrencyAmount> quickGiftAmounts(const QString &currency, bool answersRequest);
bool isFreeAmount(const CurrencyAmount &entry);

// The send date a customer may pick: from a day after now to the last day
// of the current decade (a day before the next decade's first day).
QDateTime firstSendDate(const QDateTime &now);
QDateTime lastSendDate(const QDateTime &now);

// The rial areas of a claim: the sender's from the gift's debit account
// (unknown without one), the receiving account's by its branch.
enum class GiftArea { unknown, north, south };
GiftArea senderArea(const GiftDetails &gift);
GiftArea accountArea(const Account &account);
// Other currencies always; a rial account only within the sender's known area.
bool isSameAreaStrict(const Account &account, GiftArea sender);
// An unknown area or the same area; across areas only other currencies.
bool isSameAreaLenient(const Account &account, GiftArea sender);
bool isGoldCurrency(const QString &currency);

// What pressing "Claim" comes to, before any request.
struct ClaimDecision
{
    enum Kind {
        Claim,       // one fitting account: claim into it
        Choose,      // several: the customer picks one
        Dormant,     // a fitting account that is not active
        NoAccount,   // nothing fits and none can be opened
        OpenGold,    // a gold account can be opened on the gold platform
        OpenCurrency // an account in the currency can be opened
    };
    Kind kind = NoAccount;
    QList<Account> accounts;
    QString dormantNumber;
    QString currency;
};
ClaimDecision decideClaim(const QList<Account> &accounts, const GiftDetails &gift);

// A received gift request's accept: the gold account it needs, when it is a
// gold request ("21G"/"24G").
struct AcceptDecision
{
    enum Kind { Send, SendFromGold, Dormant, WrongType };
    Kind kind = Send;
    QString account;       // SendFromGold: the account id's value
    QString dormantNumber; // Dormant
    QString currency;
};
AcceptDecision decideAccept(const QList<Account> &accounts, const GiftRequest &request);

// The requested-gift card.
enum class RequestState { sent, received, pendingApproval, rejected, other };
RequestState requestState(const GiftRequest &request);
QString requestStateLabel(RequestState state); // a text key; "" for other
QString requestChipColour(const GiftRequest &request);
enum class RequestAction { none, harvest, share, reRequest };
RequestAction requestAction(RequestState state);
// The token the card's "Harvest" resolves: the first transaction's.
QString harvestToken(const GiftRequest &request);
// The occasion a request or gift shows: the decoded remarks for "other"
// with remarks, else the type's name (a key); "" without a type.
QString occasionText(std::optional<GiftType> type, const std::optional<QString> &remarks, bool *isKey);

// A sent gift's transaction.
bool isScheduledGift(const Gift &gift);
bool isPendingTransaction(const GiftDetails &transaction);
// "Scheduled" (the card only), "Received", "Pending", "Got back" or "".
QString transactionStatusLabel(const Gift &gift, const GiftDetails &transaction, bool onCard);
QString transactionChipColour(const Gift &gift, const GiftDetails &transaction);

// The receipt of one transaction of a sent gift, or of the whole gift
// (no transaction): its title, ids, receiver and occasion.
Receipt sentGiftReceipt(const Gift &gift, const GiftDetails *transaction,
                        const std::function<QString(const QString &)> &translate);
// Its document's query: the transaction's id, none for a whole gift.
QVariantMap sentGiftReceiptQuery(const GiftDetails *transaction);

// Sent gifts by day: the existing days, then the page's gifts, each on the
// day of its date (today without one), days in order of first appearance.
struct GiftDay
{
    QDate day;
    QList<Gift> gifts;
};
QList<GiftDay> giftsByDay(const QList<Gift> &gifts, const QDate &today);
// The next page's offset: the transactions loaded (a gift without any counts 0).
int loadedTransactions(const QList<Gift> &gifts);

} // namespace zivra::gifts
