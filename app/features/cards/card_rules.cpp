/*
 * Holds the card pages' rules as functions without state of their own: reading server replies,
 * writing face texts, choosing a card's actions and services, building request bodies, grouping
 * transactions and checking typed input. Replies pass through replyCode and isRefused before their
 * amounts are trusted to be shown. Texts build on cardNumberText and on one number format shared
 * by balances, transactions and limits. Checks return a message with its argument, or nothing when
 * the input passes.
 */
#include "card_rules.h"

#include "account_filters.h"
#include "api_response.h"
#include "text_mask.h"

#include <QHash>
#include <QJsonValue>
#include <QLocale>

#include <cmath>

namespace zivra::cards {

namespace {

QString grouped(double value, int decimals)
{
    // Fixed to US English, so figures look the same under any system language: 1234.56 with two
    // decimals gives "1,234.56". Built once, on first use.
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(value, 'f', decimals);
}

const QString kMastercardPrefix = QStringLiteral("519685");
const QString kInternetCardPrefix = QStringLiteral("5444830");

} // namespace

std::optional<QString> replyCode(const QJsonObject &reply)
{
    const std::optional<ResponseStatus> status = ResponseStatus::fromEnvelope(reply);
    return status && status->message ? status->message->code : std::nullopt;
}

bool isRefused(const QJsonObject &reply)
{
    const std::optional<QString> code = replyCode(reply);
    // A reply without a code is not a refusal, and neither is an empty one; callers that need
    // content must check for it themselves.
    return code && *code != QLatin1String("0");
}

QString transactionIdOf(const QJsonObject &reply)
{
    const QJsonValue id = reply.value(QLatin1String("transactionId"));
    if (id.isString())
        return id.toString();
    // The id may come as a JSON number. Going through an integer writes it as plain digits, with
    // no fraction or exponent; any other kind of value gives an empty text.
    if (id.isDouble())
        return QString::number(qint64(id.toDouble()));
    return {};
}

QString cardNumberText(const Card &card)
{
    return card.cardNumber ? QString::number(*card.cardNumber) : QString();
}

QString groupInFours(const QString &text)
{
    QString out;
    // The last group may be shorter: "1234567890" becomes "1234 5678 90".
    for (qsizetype i = 0; i < text.size(); i += 4) {
        if (!out.isEmpty())
            out += QLatin1Char(' ');
        out += text.mid(i, 4);
    }
    return out;
}

QString faceNumber(const Card &card, bool hidden)
{
    // Masking comes before grouping, so the bounds 4 and 12 apply to the bare digits and not to a
    // text with spaces in it.
    return groupInFours(maskRange(hidden, cardNumberText(card), 4, 12));
}

QString faceExpiry(const std::optional<QString> &expiry, bool hidden)
{
    if (!expiry || expiry->isEmpty())
        return {};
    if (hidden)
        return maskRange(true, *expiry);
    // The expiry is year then month: "2709" is read as "27-09" and shown as "27/09". The century
    // QDate assumes does not matter, as only two year digits are written back.
    const QDate read = QDate::fromString(expiry->left(2) + QLatin1Char('-') + expiry->mid(2, 2), QStringLiteral("yy-MM"));
    // A text of another length, or with a month such as 13, is shown as it came.
    if (expiry->size() != 4 || !read.isValid())
        return *expiry;
    return QLocale::c().toString(read, QStringLiteral("yy/MM"));
}

QString faceCvv(const std::optional<QString> &cvv, bool hidden)
{
    return cvv ? maskRange(hidden, *cvv) : QString();
}

QString balanceText(const std::optional<CurrencyAmount> &amount)
{
    const double value = amount ? amount->amount.value_or(0.0) : 0.0;
    // Rial amounts, and those with no currency, have no decimals: 1234.56 shows as "1,235" for YER
    // and "1,234.56" for USD. A missing amount shows as "0".
    const bool whole = !amount || amount->currency.isEmpty() || amount->currency == QLatin1String("YER");
    return grouped(value, whole ? 0 : 2);
}

QString inquiredBalanceText(const CurrencyAmount &amount)
{
    // Dashes stand in for a figure whose currency is not known, so that it is not mistaken for a
    // real balance.
    if (!findCurrency(amount.currency))
        return QStringLiteral("-- --");
    return balanceText(amount);
}

QString balanceCurrency(const std::optional<CurrencyAmount> &amount)
{
    // USD is the answer only when there is no amount at all; an amount with an empty currency
    // gives an empty text.
    return amount ? amount->currency : QStringLiteral("USD");
}

// The number's leading digits choose the service page; a number with neither prefix gets an empty
// route.
QString rechargeRoute(const QString &cardNumber)
{
    if (cardNumber.startsWith(kInternetCardPrefix))
        return QStringLiteral("/app/service/details/80001");
    if (cardNumber.startsWith(kMastercardPrefix))
        return QStringLiteral("/app/service/details/80002");
    return {};
}

// The order of the checks is the order of the tiles. Each action depends on a function the card
// lists, so a card with none of the three gives an empty list and showsActionsBar hides the bar.
QList<CardAction> cardActions(const Card &card)
{
    const QString number = cardNumberText(card);
    QList<CardAction> actions;
    if (cardHasFunction(card, CardFunctions::create)) {
        actions.append({QStringLiteral("create"), QStringLiteral("Create supplementary"), QStringLiteral("\ue147"), true,
                        QStringLiteral("/app/service/details/80002"),
                        {{QStringLiteral("processingType"), QStringLiteral("ISSUEANCE")},
                         {QStringLiteral("cardType"), QStringLiteral("SUPPLIMENTARY")},
                         {QStringLiteral("cardNumber"), number}}});
    }
    if (cardHasFunction(card, CardFunctions::reload)) {
        const QString route = rechargeRoute(number);
        QVariantMap query;
        // Without a route there is nothing to hand the query to, so it stays empty; the action
        // itself is still offered.
        if (!route.isEmpty())
            query = {{QStringLiteral("processingType"), QStringLiteral("RELOAD")}, {QStringLiteral("cardNumber"), number}};
        // add_card: a top-up, not an arrow.
        actions.append({QStringLiteral("reload"), QStringLiteral("Recharge card"), QStringLiteral("\ueb86"), false, route,
                        query});
    }
    if (cardHasFunction(card, CardFunctions::history)) {
        actions.append({QStringLiteral("history"), QStringLiteral("History"), QStringLiteral("\ue889"), false,
                        QStringLiteral("/app/virtualCards/transactions/") + number, {}});
    }
    return actions;
}

bool showsActionsBar(const Card &card)
{
    return !cardActions(card).isEmpty();
}

bool showsStatusTile(const Card &card)
{
    return cardHasFunction(card, CardFunctions::status);
}

// Unlike cardActions, this goes by classification, type and CVV and not by the card's functions. A
// primary VC card with a three-digit CVV gets all four services; a CSC card gets the recharge
// alone.
QList<CardService> cardServices(const Card &card)
{
    const QString number = cardNumberText(card);
    QList<CardService> services;
    QString recharge;
    // A card of neither classification keeps an empty route and query, yet its recharge entry is
    // still added.
    if (card.classification == CardClassification::VC)
        recharge = QStringLiteral("/app/service/details/80002");
    else if (card.classification == CardClassification::CSC)
        recharge = QStringLiteral("/app/service/details/80001");
    QVariantMap rechargeQuery;
    if (!recharge.isEmpty())
        rechargeQuery = {{QStringLiteral("processingType"), QStringLiteral("RELOAD")}, {QStringLiteral("cardNumber"), number}};
    services.append({QStringLiteral("RechargeCard"), QStringLiteral("Recharge card"),
                     QStringLiteral("Top up amount to your card"), QStringLiteral("\ueb86") /* add_card */, recharge,
                     rechargeQuery});
    // Everything after this point is for virtual cards only.
    if (card.classification != CardClassification::VC)
        return services;
    if (card.type.value_or(QString()) == QLatin1String("Primary")) {
        services.append({QStringLiteral("CreateSupplementary"), QStringLiteral("Create supplementary"),
                         QStringLiteral("Create sub card from primary card"), QStringLiteral("\ue147"),
                         QStringLiteral("/app/service/details/80002"),
                         {{QStringLiteral("processingType"), QStringLiteral("ISSUEANCE")},
                          {QStringLiteral("cardType"), QStringLiteral("SUPPLIMENTARY")},
                          {QStringLiteral("cardNumber"), number}}});
    }
    if (card.cvv && card.cvv->size() == 3) {
        services.append({QStringLiteral("TransferAmounts"), QStringLiteral("Transfer amounts"),
                         QStringLiteral("Transfer balance to another wallet"), QStringLiteral("\ue8d4"),
                         QStringLiteral("/app/cards/transfer/") + number, {}});
    }
    // This entry has no route, so whoever handles the tap must recognise it by its tag.
    services.append({QStringLiteral("RequestStatement"), QStringLiteral("Request statement"),
                     QStringLiteral("Send the statement to your mail"), QStringLiteral("\ue0be"), QString(), {}});
    return services;
}

QJsonObject balanceInquiryBody(const QString &cardNumber)
{
    return {{QStringLiteral("sourceCardNumber"), cardNumber}, {QStringLiteral("transactionType"), QStringLiteral("WALLETBALANCE")}};
}

QJsonObject cardStatusBody(bool unblocked)
{
    return {{QStringLiteral("status"), unblocked ? QStringLiteral("UNBLOCKED") : QStringLiteral("BLOCKED")}};
}

CardTransactionRequest statementRequest(const Card &card, const QDate &from, const QDate &to)
{
    CardTransactionRequest request;
    request.sourceCardNumber = cardNumberText(card);
    request.transactionType = QStringLiteral("WALLETMINISTATEMENT");
    request.currency = card.walletCurrency;
    request.msisdn = card.msisdn;
    request.fromdate = formatDateCompact(from);
    request.todate = formatDateCompact(to);
    return request;
}

QJsonObject transactionsBody(const std::optional<qint64> &number, const std::optional<QDate> &from,
                             const std::optional<QDate> &to)
{
    const auto day = [](const std::optional<QDate> &date) {
        // A missing or invalid date is sent as an explicit null, so the key is present in the body
        // either way.
        return date && date->isValid() ? QJsonValue(formatDateCompact(*date)) : QJsonValue(QJsonValue::Null);
    };
    return {{QStringLiteral("number"), number ? QJsonValue(qint64(*number)) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("fromDate"), day(from)},
            {QStringLiteral("toDate"), day(to)},
            {QStringLiteral("limit"), QStringLiteral("100")}};
}

CurrencyAmount inquiryAmount(const QJsonObject &reply)
{
    CurrencyAmount amount;
    // A refusal gives zero with no currency, which keeps it apart from a real balance of zero in a
    // named currency.
    if (isRefused(reply)) {
        amount.amount = 0.0;
        amount.currency.clear();
        return amount;
    }
    amount = CurrencyAmount::fromJson(reply);
    // The currency counts only if the reply itself names one; whatever parsing left there
    // otherwise is dropped.
    if (!reply.contains(QLatin1String("currency")))
        amount.currency.clear();
    return amount;
}

// Keeps the selection on the held card after the list is reloaded, falling back to the first card,
// or to -1 for an empty list.
int selectionIndex(const QList<Card> &cards, const QString &heldNumber)
{
    for (qsizetype i = 0; i < cards.size(); ++i) {
        // An empty held number must match nothing, or it would select a card that has no number.
        if (!heldNumber.isEmpty() && cardNumberText(cards.at(i)) == heldNumber)
            return int(i);
    }
    return cards.isEmpty() ? -1 : 0;
}

QList<DayGroup> groupByDay(const QList<TransactionItem> &transactions, const QDate &today)
{
    QList<DayGroup> groups;
    // Maps a day to its group's position. A position stays right while the list grows, where a
    // pointer to the group might not.
    QHash<QDate, qsizetype> at;
    for (const TransactionItem &t : transactions) {
        // An entry without a date is filed under today.
        const QDate day = t.date ? t.date->date() : today;
        auto it = at.constFind(day);
        // Groups keep the order in which their days first appear and are not sorted: entries of
        // the 5th, 4th and 5th give two groups, the 5th with two entries, then the 4th.
        if (it == at.constEnd()) {
            at.insert(day, groups.size());
            groups.append({day, {t}});
        } else {
            groups[*it].entries.append(t);
        }
    }
    return groups;
}

bool isIncoming(const TransactionItem &transaction)
{
    if (transaction.transactionType == TransactionTypes::credit)
        return true;
    // A deposit counts as incoming when its amount is below zero. The sign has to be read here,
    // since transactionAmountText drops it.
    return transaction.transactionType == TransactionTypes::deposit && transaction.amount
        && transaction.amount->amount.value_or(0.0) < 0;
}

QString transactionAmountText(const std::optional<CurrencyAmount> &amount)
{
    const double value = std::abs(amount ? amount->amount.value_or(0.0) : 0.0);
    // Three decimals except for YER, which is also assumed when no currency is given: -1234.5 USD
    // gives "1,234.500" and -1500 YER gives "1,500".
    return grouped(value, transactionCurrency(amount) == QLatin1String("YER") ? 0 : 3);
}

QString transactionCurrency(const std::optional<CurrencyAmount> &amount)
{
    return !amount || amount->currency.isEmpty() ? QStringLiteral("YER") : amount->currency;
}

QList<BillerCategory> addCardKinds(const QList<BillerCategory> &catalogue)
{
    QList<BillerCategory> kinds;
    // Taken by value: the rules are applied to a copy, and the catalogue passed in stays
    // unchanged.
    for (BillerCategory kind : catalogue) {
        const QString id = kind.id.value_or(QString());
        if (id != QLatin1String("MASTERCARD") && id != QLatin1String("INTERNET_CARD"))
            continue;
        // The catalogue's own rules by category and id.
        applySubscriberRules(kind);
        kinds.append(kind);
    }
    return kinds;
}

// The checks run from emptiness to length to prefix, and the first to fail gives the message. A
// kind with no length or no prefixes skips that check.
std::optional<RuleMessage> addCardNumberError(const QString &number, const BillerCategory &kind)
{
    if (number.isEmpty())
        return RuleMessage{QStringLiteral("This field is required"), QString()};
    if (kind.subscriberLength && number.size() != *kind.subscriberLength)
        return RuleMessage{QStringLiteral("Number must be at least %s0 digits"), QString::number(*kind.subscriberLength)};
    if (!kind.prefixes.isEmpty()) {
        // The first prefix sets how many leading digits are compared, so a kind's prefixes need to
        // share one length. With "519685", the first six digits are looked up in the list.
        const qsizetype n = kind.prefixes.first().size();
        if (number.size() < n || !kind.prefixes.contains(number.left(n)))
            return RuleMessage{QStringLiteral("Number must start with [%s0]"), kind.prefixes.join(QLatin1Char(','))};
    }
    return std::nullopt;
}

BillerRegistration cardRegistration(const BillerCategory &kind, const QString &name, const QString &number,
                                    const QDate &today)
{
    BillerRegistration registration;
    registration.nickName = name;
    registration.relationshipNumber = number;
    registration.billerId = kind.id;
    registration.categoryType = kind.categoryType;
    // The C locale keeps the digits and the form fixed, whatever language the user has chosen.
    registration.registrationDate = QLocale::c().toString(today, QStringLiteral("yyyy-MM-dd"));
    return registration;
}

qint64 cardlessStep(const QString &currency)
{
    return currency == QLatin1String("YER") ? 1000 : 100;
}

// Each limit is a multiple of its currency's step, so the maximum itself can be withdrawn: 30000
// in steps of 1000 for YER, 1000 in steps of 100 for SAR.
qint64 cardlessMaximum(const QString &currency)
{
    if (currency == QLatin1String("YER"))
        return 30000;
    if (currency == QLatin1String("SAR"))
        return 1000;
    return 500;
}

// The step is checked before the limits, so 30500 YER is told about multiples of 1,000 and 31000
// about the maximum of 30,000.
std::optional<RuleMessage> cardlessAmountError(const QString &text, const QString &currency)
{
    if (text.isEmpty())
        return RuleMessage{QStringLiteral("This field is required"), QString()};
    const qint64 step = cardlessStep(currency);
    const qint64 maximum = cardlessMaximum(currency);
    bool whole = false;
    const qint64 amount = text.toLongLong(&whole);
    // Digits too many to read are above any maximum.
    if (!whole)
        return RuleMessage{QStringLiteral("Maximum allowed amount"), grouped(double(maximum), 0)};
    // In C++ a negative amount leaves a negative remainder; adding the step brings it into range.
    // With step 1000, -500 gives -500, then 500, and is refused.
    if (((amount % step) + step) % step != 0)
        return RuleMessage{QStringLiteral("The amount must be multiples of"), grouped(double(step), 0)};
    // Zero and negative multiples such as -1000 pass the step check and are stopped here. The
    // smallest amount allowed is one step.
    if (amount <= 0)
        return RuleMessage{QStringLiteral("Minimum allowed amount"), grouped(double(step), 0)};
    if (amount > maximum)
        return RuleMessage{QStringLiteral("Maximum allowed amount"), grouped(double(maximum), 0)};
    return std::nullopt;
}

} // namespace zivra::cards
